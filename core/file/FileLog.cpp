/*
 * Logs a file error as one line: the red "File Error: " prefix, then what went wrong, then the
 * file name.
 */
#include "core/file/FileLog.h"

#include "core/log/LogLine.h"

namespace orvo {

void logFileError(const char* what, const ZqString& name) {
    logErrorLine("File Error: ", what, name.c_str());
}

}  // namespace orvo
