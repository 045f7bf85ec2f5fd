/*
 * Sends log lines to an installed sink or to stderr, and problem lines to a second listener as
 * well. Line goes through Note first, so the sink hears a problem before the watch does. Both
 * callbacks are process-wide state.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <string>

#include "platform/core/Excerpt.h"

namespace glowwood {

namespace {
Log::Sink& CurrentSink() {
    // Created on first use, so logging works even during static initialisation.
    static Log::Sink sink;
    return sink;
}

Log::Sink& CurrentWatch() {
    static Log::Sink watch;
    return watch;
}
}  // namespace

void Log::Note(std::string_view line) {
    // The last guard against a line that echoes input at length.
    const std::string shortLine = line.size() > kMaxLine ? ShortLine(line, kMaxLine) : "";
    // The view now points into shortLine, which must outlive every use of it.
    if (!shortLine.empty()) line = shortLine;
    if (auto& sink = CurrentSink()) {
        sink(line);
        return;
    }
    // A string_view need not end in a null byte, so the length is passed explicitly.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::Line(std::string_view line) {
    // Cut here too, so that the watch gets the same text as the sink.
    const std::string shortLine = line.size() > kMaxLine ? ShortLine(line, kMaxLine) : "";
    if (!shortLine.empty()) line = shortLine;
    Note(line);
    if (auto& watch = CurrentWatch()) watch(line);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

Log::Sink Log::SetProblemWatch(Sink watch) {
    Sink previous = std::move(CurrentWatch());
    CurrentWatch() = std::move(watch);
    return previous;
}

}  // namespace glowwood
