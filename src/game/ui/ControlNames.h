#pragma once

namespace glowwood {

// Fills the table of what each control is called on a touch screen, a
// keyboard and a gamepad, for the hints that name controls ("{jump}").
void RegisterControlNames();

}  // namespace glowwood
