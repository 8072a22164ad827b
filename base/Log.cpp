/*
 * Sends each line to one process-wide sink or, while that is empty, to standard output, flushed
 * after every line.
 */
#include "base/Log.h"

#include <cstdio>

namespace velkor {
namespace {

LogSink& sink()
{
    static LogSink current;
    return current;
}

} // namespace

void logLine(std::string_view line)
{
    if (const auto& s = sink()) {
        s(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setLogSink(LogSink s)
{
    sink() = std::move(s);
}

} // namespace velkor
