/*
 * Checks an RGBA buffer against the image size, encodes it through libpng into a temporary file
 * beside the target, and renames that file over the target. WritePng owns the file and its
 * cleanup, while Encode owns the libpng structs and frees them on each of its exits. A libpng
 * error goes through OnPngError, which stores the text in a PngFailure and jumps back into Encode,
 * so WritePng sees a plain false plus a message. The flush, close and rename must follow in that
 * order.
 */
#include "platform/render/Png.h"

#include <unistd.h>

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/core/Files.h"

namespace glowwood {

namespace {

struct PngFailure {
    std::string message;
};

// libpng requires that an error handler never returns, so this jumps to the setjmp in Encode. The
// message is copied first, as the jump abandons the rest of the call.
void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->message = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Returns false in every case, so that callers can report and leave in one return statement.
bool Fail(std::string* error, const std::string& path, const std::string& why) {
    if (error) *error = path + ": cannot write PNG: " + why;
    return false;
}

// The libpng part on its own, so that nothing with a destructor lives across
// its setjmp.
bool Encode(std::FILE* file, const std::uint8_t* rgba, int width, int height, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (!png) {
        failure.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        failure.message = "out of memory";
        return false;
    }
    // A libpng error in any call below lands here with a nonzero value. Neither pointer changes
    // after this point, so both still hold good values after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgba + static_cast<std::size_t>(y) * stride);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height,
              std::string* error) {
    if (width <= 0 || height <= 0) {
        return Fail(
            error, path,
            "image size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
    }
    // Widened before multiplying, as the product could overflow an int. A larger buffer passes and
    // its tail is ignored.
    const std::size_t needed =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() < needed) {
        return Fail(error, path,
                    "pixel buffer holds " + std::to_string(rgba.size()) + " bytes, a " +
                        std::to_string(width) + "x" + std::to_string(height) + " image needs " +
                        std::to_string(needed));
    }
    // A new file of our own next to the picture (never one planted at that
    // name, never through a link), renamed over it once whole.
    const std::string temporary = TempPathFor(path).string();
    const int fd = CreateNewFile(temporary);
    if (fd < 0) return Fail(error, path, std::strerror(-fd));
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // Saved at once, because close and remove may overwrite errno.
        const int err = errno;
        ::close(fd);
        std::remove(temporary.c_str());
        return Fail(error, path, std::strerror(err));
    }

    PngFailure failure;
    bool ok = Encode(file, rgba.data(), width, height, failure);
    if (ok && std::fflush(file) != 0) {
        ok = false;
        failure.message = std::strerror(errno);
    }
    // The file is closed even after a failure, and testing ok second keeps the first error's
    // message. Buffered data may only fail to reach the disk here.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        failure.message = std::strerror(errno);
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure.message = std::strerror(errno);
    }
    if (!ok) {
        std::remove(temporary.c_str());
        return Fail(error, path, failure.message);
    }
    return true;
}

}  // namespace glowwood
