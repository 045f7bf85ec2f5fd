#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace glowwood {

// Runs `program` with `args` (args[0] is the name it is given) and waits for
// it to end. Its standard output and error go to `out` and `err`, created as
// new files (O_EXCL | O_NOFOLLOW, mode 0600): never a file that is there
// already, never through a link planted at either name. Returns its exit code
// (128 + the signal's number when a signal ended it), or -1 when it could not
// be started, with the reason in `why`.
int RunCapturing(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& out, const std::filesystem::path& err,
                 std::string* why);

}  // namespace glowwood
