#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// Opens and closes the control layout editor: `costumize` holds what is shown
// only while it is open, `allsetting` the settings screen it replaces.
// `costum` is true while the editor is open.
class HandleCostumize : public Behaviour {
public:
    std::vector<Ref<GameObject>> costumize;
    std::vector<Ref<GameObject>> allsetting;

    static inline bool costum = false;

    static void Describe(Schema<HandleCostumize>& s) {
        s.field("costumize", &HandleCostumize::costumize)
            .field("allsetting", &HandleCostumize::allsetting)
            .op("CostumizeBegan", &HandleCostumize::CostumizeBegan)
            .op("CostumizeExit", &HandleCostumize::CostumizeExit);
    }

    void OnCreate() override { costum = false; }

    void CostumizeBegan();
    void CostumizeExit();
};

}  // namespace glowwood
