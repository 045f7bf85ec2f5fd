#pragma once
#include "platform/core/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The menu's link buttons: the game's store page and its two social pages,
// opened in the system browser (links in game/ui/Links.h).
class HandleSNS : public Behaviour {
public:
    static void Describe(Schema<HandleSNS>& s) {
        s.op("OpenInstagram", &HandleSNS::OpenInstagram)
            .op("OpenTwitter", &HandleSNS::OpenTwitter)
            .op("OpenPlayStore", &HandleSNS::OpenPlayStore);
    }

    void OpenInstagram();
    void OpenTwitter();
    void OpenPlayStore();
};

}  // namespace glowwood
