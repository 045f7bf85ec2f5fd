/*
 * Picks one of the NUL-separated documents in the input, parses it, applies one to three changes
 * and joins the documents again. One generator, started from the given seed, drives the choices
 * made here, and the registry supplies component types, field names and expected kinds. A third of
 * the calls go straight to libFuzzer's byte mutations, as do inputs that do not parse and results
 * that grow too large. The buffer stays untouched until the result is known to fit, so those
 * fallbacks still see the original bytes.
 */
#include "JsonMutator.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>

#include "platform/scene/Reflection.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace glowwood {

namespace {

using Rng = std::minstd_rand;

// A uniform index from 0 to n - 1. With n of 0 the subtraction would wrap to the largest size_t,
// so 0 comes back instead, and callers must rule out an empty container before indexing with it.
size_t Pick(Rng& rng, size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng);
}

// Every value of the document, the document itself first.
void Collect(Json& doc, std::vector<Json*>& out) {
    // Walks with its own stack, so deep nesting costs heap and not call stack. The pointers
    // collected lead into the document itself and hold only until a container in it changes.
    std::vector<Json*> stack{&doc};
    while (!stack.empty()) {
        Json* j = stack.back();
        stack.pop_back();
        out.push_back(j);
        if (j->is_structured())
            for (auto& child : *j) stack.push_back(&child);
    }
}

// The ids the document gives its objects, for references.
std::vector<std::string> Ids(const std::vector<Json*>& all) {
    std::vector<std::string> ids;
    for (const Json* j : all)
        if (j->is_object() && j->contains("id") && (*j)["id"].is_string())
            ids.push_back((*j)["id"].get<std::string>());
    return ids;
}

Json OddNumber(Rng& rng, const Json* was) {
    static const double kOdd[] = {
        0,     -0.0, 1,     -1,  0.5,  1e-7,     1e-30,      1e30,         -1e30,        3e38,
        -3e38, 1e39, 65536, 1e9, -1e9, 16777217, 2147483647, 4294967296.0, -2147483649.0};
    // Two of the five picks, 3 and 4, go to the table, and so does 2 when there is no earlier
    // number to scale. With an earlier value of 3, pick 2 gives -3000.
    switch (Pick(rng, 5)) {
        case 0:
            return std::numeric_limits<int64_t>::max();
        case 1:
            // The cast comes before the subtraction so that the result can be negative: the range
            // is -8 to 55.
            return static_cast<int64_t>(Pick(rng, 64)) - 8;
        case 2:
            if (was && was->is_number()) return was->get<double>() * -1000.0;
            [[fallthrough]];
        default:
            return kOdd[Pick(rng, std::size(kOdd))];
    }
}

Json OddText(Rng& rng, const std::vector<std::string>& ids) {
    const auto& names = Registry::Global().Names();
    switch (Pick(rng, 6)) {
        case 0:
            return ids.empty() ? std::string("@a") : "@" + ids[Pick(rng, ids.size())];
        case 1:
            return names.empty() ? std::string("Sprite") : names[Pick(rng, names.size())];
        case 2:
            return Pick(rng, 2) ? "FuzzA" : "FuzzB";
        case 3:
            // Empty two times in three, otherwise 300 characters long.
            return std::string(Pick(rng, 3) ? "" : std::string(300, 'x'));
        case 4:
            return ids.empty() ? std::string("a") : ids[Pick(rng, ids.size())];
        default: {
            static const char* kWords[] = {"@",     "/",    "Player", "Ground", "true", "*",
                                           "#ff00", "Fuzz", "Start",  "..",     "a/b"};
            return kWords[Pick(rng, std::size(kWords))];
        }
    }
}

// A value of the kind a field expects (by its description), now and then
// of another kind.
Json ValueFor(const FieldInfo& f, Rng& rng, const std::vector<std::string>& ids) {
    // The wording of the description decides the kind. Most tests want it at the start of the
    // text, while "[x, y]" may stand anywhere. A description that matches none of them gets a
    // text, so new wording for a kind needs a new test here.
    const std::string& e = f.expected;
    if (Pick(rng, 6) == 0) return Pick(rng, 2) ? OddNumber(rng, nullptr) : OddText(rng, ids);
    if (e.rfind("true or false", 0) == 0) return Pick(rng, 2) == 1;
    // Whole numbers run from -5 to 14, so negative counts and indexes come up too.
    if (e.rfind("a whole number", 0) == 0) return static_cast<int64_t>(Pick(rng, 20)) - 5;
    if (e.rfind("a number", 0) == 0) return OddNumber(rng, nullptr);
    if (e.find("[x, y]") != std::string::npos)
        return Json::array({OddNumber(rng, nullptr), OddNumber(rng, nullptr)});
    if (e.rfind("a colour", 0) == 0) return Json::array({2, -1, 0.5, 1e9});
    if (e.rfind("a list", 0) == 0) {
        Json list = Json::array();
        for (size_t i = Pick(rng, 4); i > 0; --i) list.push_back(OddText(rng, ids));
        return list;
    }
    if (e.rfind("a call", 0) == 0)
        return {{"target", OddText(rng, ids)}, {"component", OddText(rng, ids)}, {"op", "Play"}};
    return OddText(rng, ids);
}

// Makes one change and returns at once, because the change may leave the collected pointers
// dangling; the next change collects them afresh. A case that does not suit the chosen value falls
// through to a later one, so a number picked for list editing can end as a component edit
// elsewhere.
void MutateOne(Json& doc, Rng& rng) {
    std::vector<Json*> all;
    Collect(doc, all);
    const std::vector<std::string> ids = Ids(all);
    Json& v = *all[Pick(rng, all.size())];
    const Registry& registry = Registry::Global();
    switch (Pick(rng, 8)) {
        case 0:  // a number made odd
            v = OddNumber(rng, &v);
            return;
        case 1:  // a text made an id, a type, a template...
            v = OddText(rng, ids);
            return;
        case 2:  // a list grown, cut or emptied
            if (v.is_array() && !v.empty()) {
                size_t i = Pick(rng, v.size());
                switch (Pick(rng, 3)) {
                    case 0:
                        // The element is copied before the push, since growing the array may move
                        // the storage it lives in.
                        v.push_back(Json(v[i]));
                        break;
                    case 1:
                        v.erase(i);
                        break;
                    default:
                        v = Json::array();
                        break;
                }
                return;
            }
            [[fallthrough]];
        case 3:  // a key dropped
            if (v.is_object() && !v.empty()) {
                auto it = v.begin();
                // Object iterators cannot jump by an offset, so the iterator is stepped to the
                // chosen key.
                std::advance(it, static_cast<long>(Pick(rng, v.size())));
                v.erase(it);
                return;
            }
            [[fallthrough]];
        case 4: {  // a component's field set to an odd value
            // Draws up to eight values in search of a component with a known type and at least one
            // field. The limit keeps a document without components from looping forever.
            for (size_t tries = 0; tries < 8; ++tries) {
                Json& o = *all[Pick(rng, all.size())];
                if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) continue;
                const TypeInfo* t = registry.Find(o["type"].get<std::string>());
                if (!t || t->fields.empty()) continue;
                const FieldInfo& f = t->fields[Pick(rng, t->fields.size())];
                o[f.name] = ValueFor(f, rng, ids);
                return;
            }
            [[fallthrough]];
        }
        case 5: {  // a component added to an object's list
            for (size_t tries = 0; tries < 8; ++tries) {
                Json& o = *all[Pick(rng, all.size())];
                if (!o.is_object() || !o.contains("components") || !o["components"].is_array())
                    continue;
                const auto names = registry.Names();
                if (names.empty()) return;
                const TypeInfo* t = registry.Find(names[Pick(rng, names.size())]);
                Json c = {{"type", t->name}};
                // Each field is given with a chance of one in three, so the others are left out
                // and the component is read with gaps.
                for (const FieldInfo& f : t->fields)
                    if (Pick(rng, 3) == 0) c[f.name] = ValueFor(f, rng, ids);
                o["components"].push_back(std::move(c));
                return;
            }
            [[fallthrough]];
        }
        case 6: {  // a part copied over another
            // The copy comes first because the source may lie inside the value it replaces, or
            // contain it. Putting the document itself over one of its leaves nests the whole
            // document once more.
            Json copy = *all[Pick(rng, all.size())];
            v = std::move(copy);
            return;
        }
        default:  // a value of another kind
            switch (Pick(rng, 4)) {
                case 0:
                    v = nullptr;
                    break;
                case 1:
                    v = Pick(rng, 2) == 1;
                    break;
                case 2:
                    v = Json::object();
                    break;
                default:
                    v = Json::array({v});
                    break;
            }
            return;
    }
}

}  // namespace

size_t JsonMutator::Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    Rng rng(seed);
    if (Pick(rng, 3) == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The documents of the input, cut at NUL bytes; one is changed.
    std::vector<std::string> parts;
    // Cuts at each NUL and keeps empty pieces, so an empty input still gives one part and the pick
    // below has something to choose.
    for (size_t from = 0;;) {
        size_t at = input.find('\0', from);
        parts.emplace_back(input.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    std::string& part = parts[Pick(rng, parts.size())];
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    Json doc = Json::parse(part, nullptr, false);
    if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
    for (size_t n = 1 + Pick(rng, 3); n > 0; --n) MutateOne(doc, rng);
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default would
    // throw.
    part = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.push_back('\0');
        out += parts[i];
    }
    // The joined text may outgrow the buffer, which has room for maxSize bytes only, so this test
    // must stay before the copy.
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace glowwood
