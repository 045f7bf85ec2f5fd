#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Reflection.h"

namespace glowwood {

// The steps that end a page, written once for every behaviour that ends one.
// The page-ending behaviours that hold the four canvases (the pressure-button
// completions, the end areas, the boss pages) run them whole with Run; the
// pages that end their own way (portals, trees) use the pieces.
//
// A canvas or list entry that is not set, or already destroyed, is skipped,
// as is a player that is not there.
struct CompletionSteps {
    // In this order:
    //  1. activate canvasComplete;
    //  2. deactivate canvasController, then canvasHealthAndPause, then canvasSwap;
    //  3. the player's speed to 0, then its jump speed to 0: it stands still
    //     until the (now hidden) move and jump buttons set them again;
    //  4. GameClear::OpenChapterPages(chapter, page): the page key is "true"
    //     and the store is saved.
    // Running them again changes nothing: the same objects are switched the
    // same way and the same key is written "true" again.
    static void Run(const std::string& chapter, const std::string& page,
                    const Ref<GameObject>& canvasController, const Ref<GameObject>& canvasComplete,
                    const Ref<GameObject>& canvasHealthAndPause, const Ref<GameObject>& canvasSwap);

    // For a behaviour with the fields chapter, page, canvasController,
    // canvasComplete, canvasHealthAndPause and canvasSwap.
    template <class T>
    static void Run(const T& b) {
        Run(b.chapter, b.page, b.canvasController, b.canvasComplete, b.canvasHealthAndPause,
            b.canvasSwap);
    }

    // Lists those four canvas fields in their scene order.
    template <class T>
    static void DescribeCanvases(Schema<T>& s) {
        s.field("canvasController", &T::canvasController)
            .field("canvasComplete", &T::canvasComplete)
            .field("canvasHealthAndPause", &T::canvasHealthAndPause)
            .field("canvasSwap", &T::canvasSwap);
    }

    // The pieces.
    static void Show(const Ref<GameObject>& object);
    static void Hide(const Ref<GameObject>& object);
    // Every entry, in list order.
    static void HideAll(const std::vector<Ref<GameObject>>& objects);
    // The player's speed, then its jump speed, to 0. Both are plain values
    // that only the player's own steps read, so pages that name the jump
    // speed first get the same result.
    static void StopPlayer();
    // The page key "chapter" + chapter + "page" + page = "true", saved.
    static void Record(const std::string& chapter, const std::string& page);
};

// The base of the behaviours that end their page with the whole completion
// steps: the page's chapter and page texts and the four canvases, read from
// the scene under these names.
class PageEnd : public Behaviour {
public:
    std::string chapter;
    std::string page;
    Ref<GameObject> canvasController;
    Ref<GameObject> canvasComplete;
    Ref<GameObject> canvasHealthAndPause;
    Ref<GameObject> canvasSwap;

protected:
    template <class T>
    static void DescribePage(Schema<T>& s) {
        s.field("chapter", &PageEnd::chapter).field("page", &PageEnd::page);
        CompletionSteps::DescribeCanvases(s);
    }
    void EndPage() const { CompletionSteps::Run(*this); }
};

}  // namespace glowwood
