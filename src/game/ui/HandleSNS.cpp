/*
 * Hands each button's page to the current URL opener; the social links are string_view constants,
 * hence the std::string copies.
 */
#include "game/ui/HandleSNS.h"

#include <string>

#include "game/ui/Links.h"
#include "platform/services/UrlOpener.h"

namespace glowwood {

void HandleSNS::OpenInstagram() {
    UrlOpener::Current().Open(std::string(links::kInstagram));
}

void HandleSNS::OpenTwitter() {
    UrlOpener::Current().Open(std::string(links::kTwitter));
}

void HandleSNS::OpenPlayStore() {
    UrlOpener::Current().Open(links::StorePage());
}

}  // namespace glowwood
