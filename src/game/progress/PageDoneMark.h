#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// A page tile of the selection screen shows `mark` (a tick) while the page
// is complete: the stored page key of `chapter` and `page` is "true".
class PageDoneMark : public Behaviour {
public:
    std::string chapter;
    std::string page;
    Ref<GameObject> mark;

    static void Describe(Schema<PageDoneMark>& s) {
        s.field("chapter", &PageDoneMark::chapter)
            .field("page", &PageDoneMark::page)
            .field("mark", &PageDoneMark::mark);
    }

    void OnCreate() override;
    void OnFrame() override { Show(); }

private:
    void Show();
    std::string key_;
};

}  // namespace glowwood
