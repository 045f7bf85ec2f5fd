/*
 * Rasterizes text through SDL_ttf, caching fonts by size and weight, and bitmaps by text, size and
 * weight. Render fills the bitmap cache and stamps the entry with the frame counter; Texture goes
 * through Render and then registers the bitmap with the draw list. EndFrame drops entries left
 * unused and advances the counter, so it belongs once at the end of each frame. Measure and
 * LineHeight need only a font and leave the bitmap cache alone.
 */
#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace glowwood {

namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

// A failed start does not throw: the message is kept, and Font reports it at each later request.
// TTF_Init counts its calls, so a successful one here is matched by one TTF_Quit in the
// destructor.
TextRaster::TextRaster(std::string regularFont, std::string boldFont)
    : fontPath_{std::move(regularFont), std::move(boldFont)} {
    if (TTF_Init() == 0) {
        ready_ = true;
    } else {
        initError_ = std::string("text: SDL_ttf did not start: ") + TTF_GetError();
    }
}

// Fonts must be closed before TTF_Quit, which may shut down the library they belong to. Textures
// are not released here; that takes EndFrame or Clear with the list.
TextRaster::~TextRaster() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

// The returned font is borrowed: it stays open in `fonts_` until the destructor. Only successful
// opens are stored, so after a failure the next call tries the file again.
_TTF_Font* TextRaster::Font(int pixelSize, bool bold, std::string* error) {
    if (!ready_) {
        SetError(error, initError_);
        return nullptr;
    }
    if (pixelSize < 1 || pixelSize > kMaxSize) {
        SetError(error, "text: size " + std::to_string(pixelSize) + " is outside 1.." +
                            std::to_string(kMaxSize));
        return nullptr;
    }
    auto it = fonts_.find({pixelSize, bold});
    if (it != fonts_.end()) return it->second;

    const std::string& path = fontPath_[bold ? 1 : 0];
    std::error_code ec;
    // The error_code overload keeps a filesystem error from throwing; it counts as a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        SetError(error, path + ": font file is missing (Debian package fonts-dejavu-core)");
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        SetError(error, path + ": cannot open font: " + TTF_GetError());
        return nullptr;
    }
    fonts_.emplace(std::make_pair(pixelSize, bold), font);
    return font;
}

// Size and weight come first, closed by a colon, so different requests cannot share a key: "A" at
// 24 bold becomes "24b:A". The result refers to `key_`, which the next call overwrites.
const std::string& TextRaster::Key(std::string_view text, int pixelSize, bool bold) {
    char size[16];
    const int n = std::snprintf(size, sizeof size, "%d", pixelSize);
    key_.assign(size, static_cast<size_t>(n > 0 ? n : 0));
    key_ += bold ? 'b' : 'r';
    key_ += ':';
    key_ += text;
    return key_;
}

int TextRaster::LineHeight(int pixelSize, bool bold, std::string* error) {
    TTF_Font* font = Font(pixelSize, bold, error);
    return font ? TTF_FontHeight(font) : 0;
}

int TextRaster::Measure(std::string_view line, int pixelSize, bool bold, std::string* error) {
    TTF_Font* font = Font(pixelSize, bold, error);
    if (!font) return -1;
    if (line.empty()) return 0;
    // SDL_ttf reads up to a zero byte, which a string_view need not have at its end.
    const std::string terminated(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, terminated.c_str(), &w, &h) != 0) {
        SetError(error, fontPath_[bold ? 1 : 0] + ": cannot measure text \"" + terminated +
                            "\": " + TTF_GetError());
        return -1;
    }
    return w;
}

const TextBitmap* TextRaster::Render(std::string_view text, int pixelSize, bool bold,
                                     std::string* error) {
    auto it = cache_.find(Key(text, pixelSize, bold));
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.bitmap;
    }
    TTF_Font* font = Font(pixelSize, bold, error);
    if (!font) return nullptr;

    Entry entry;
    entry.lastUsed = frame_;
    // SDL_ttf gives no surface for text of zero width, so empty text gets an entry without pixels.
    if (text.empty()) {
        entry.bitmap.height = TTF_FontHeight(font);
    } else {
        const std::string terminated(text);
        const SDL_Color white{255, 255, 255, 255};
        // A wrap length of 0 makes the wrapped call break lines only at newlines.
        SDL_Surface* surface =
            terminated.find('\n') == std::string::npos
                ? TTF_RenderUTF8_Blended(font, terminated.c_str(), white)
                : TTF_RenderUTF8_Blended_Wrapped(font, terminated.c_str(), white, 0);
        if (!surface) {
            SetError(error, fontPath_[bold ? 1 : 0] + ": cannot draw text \"" + terminated +
                                "\": " + TTF_GetError());
            return nullptr;
        }
        if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            surface = converted;
            if (!surface) {
                SetError(error,
                         std::string("text: cannot convert glyph bitmap: ") + SDL_GetError());
                return nullptr;
            }
        }
        TextBitmap& bitmap = entry.bitmap;
        bitmap.width = surface->w;
        bitmap.height = surface->h;
        bitmap.rgba.resize(static_cast<std::size_t>(surface->w) * surface->h * 4);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            // A surface row may be padded, so the source advances by `pitch` while the output is
            // packed at width * 4.
            const auto* row = reinterpret_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::size_t>(y) * surface->pitch;
            std::uint8_t* out = bitmap.rgba.data() + static_cast<std::size_t>(y) * surface->w * 4;
            for (int x = 0; x < surface->w; ++x) {
                std::uint32_t argb;
                // ARGB8888 is a packed 32-bit value, so reading it whole and shifting works in
                // either byte order: 0x80FFFFFF is written as the bytes ff, ff, ff, 80.
                std::memcpy(&argb, row + x * 4, 4);
                out[x * 4 + 0] = static_cast<std::uint8_t>(argb >> 16);
                out[x * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
                out[x * 4 + 2] = static_cast<std::uint8_t>(argb);
                out[x * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
    // Adding to an unordered_map does not move its elements, so bitmap pointers handed out earlier
    // stay valid.
    auto inserted = cache_.emplace(Key(text, pixelSize, bold), std::move(entry));
    return &inserted.first->second.bitmap;
}

TextureId TextRaster::Texture(DrawList& list, std::string_view text, int pixelSize, bool bold,
                              std::string* error) {
    const TextBitmap* bitmap = Render(text, pixelSize, bold, error);
    if (!bitmap || bitmap->width == 0) return 0;
    // Render has just found or added this entry, so the lookup cannot miss.
    Entry& entry = cache_.find(Key(text, pixelSize, bold))->second;
    // An id the list no longer finds is replaced by registering the cached bitmap again, without
    // rasterizing.
    if (entry.texture == 0 || !list.FindTexture(entry.texture)) {
        entry.texture =
            list.AddTexture(bitmap->width, bitmap->height, bitmap->rgba, TextureFilter::Linear);
    }
    return entry.texture;
}

void TextRaster::EndFrame(DrawList& list) {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An entry last used in frame 10 goes when frame 130 ends. One never asked for through
        // Texture passes 0 to ReleaseTexture.
        if (frame_ - it->second.lastUsed >= kKeepFrames) {
            list.ReleaseTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

// Ends the life of every bitmap pointer Render gave out; the fonts stay open. With a null list the
// textures stay registered and their ids are forgotten.
void TextRaster::Clear(DrawList* list) {
    if (list) {
        for (auto& [key, entry] : cache_) list->ReleaseTexture(entry.texture);
    }
    cache_.clear();
}

}  // namespace glowwood
