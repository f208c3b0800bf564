#pragma once
// The inputs of a run (files, directories walked with -r, standard input) and the output it writes
// to (standard output, or a file that appears only when the run commits it).

#include "settings/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace batch {

/// Writes "quarrion-batch: <message>" and a line feed to standard error.
void complain(const std::string& message);

/// Whether the stream is a terminal.
bool isTerminal(std::FILE* stream);

struct Input {
    std::filesystem::path path; ///< empty for standard input
    std::string shown;          ///< the name messages and the file column use ("-" for standard input)
    bool isStdin = false;
};

/// The inputs in order: a directory becomes its regular files in path order (with -r; without it,
/// it is reported and counts as unreadable). `failed` is set when an argument cannot be used.
std::vector<Input> gatherInputs(const std::vector<std::string>& arguments, bool recursive, bool& failed);

/// The text of one input, decoded in `encoding` or, when that is empty, in the encoding detected
/// for its bytes; nothing (after a message naming the input) when it cannot be read.
std::optional<std::u32string> readInput(const Input& input, const std::string& encoding);

/// Where the result goes. Text is encoded as it is written; with -o the bytes collect in a
/// temporary file beside the target, renamed over it by commit().
class Output {
public:
    /// Nothing (after a message) when the output file cannot be created.
    static std::unique_ptr<Output> open(const std::optional<std::string>& path, std::string encoding, bool crlf);

    /// Writes the text; false when the encoding cannot represent it (then nothing of it is written).
    bool text(std::u32string_view text);
    bool bytes(std::string_view bytes);
    /// With -o: renames the file into place. False (after a message) when that fails.
    bool commit();
    bool toFile() const { return file_ != nullptr; }
    const std::string& encoding() const { return encoding_; }

private:
    Output(std::string encoding, bool crlf) : encoding_(std::move(encoding)), crlf_(crlf) {}
    std::unique_ptr<publicMethods::AtomicFile> file_;
    std::string path_;
    std::string encoding_;
    bool crlf_ = false;
    bool started_ = false; ///< a UTF-16 mark has been written
    bool failed_ = false;
};

/// The progress line on standard error: "quarrion-batch: 12/1000 files". Shown only when enabled;
/// on a terminal it rewrites itself, elsewhere it writes a line now and then.
class ProgressLine {
public:
    ProgressLine(bool enabled, size_t total);
    ~ProgressLine();
    void step(size_t done);

private:
    bool enabled_;
    bool terminal_;
    size_t total_;
    double last_ = -1;
};

} // namespace batch
