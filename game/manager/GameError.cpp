/*
 * Writes one error line to the log, tagged "Game Error: ".
 */
#include "game/manager/GameError.h"

#include "core/log/LogLine.h"

void logGameError(const char* what, const orvo::ZqString& detail) {
    orvo::logErrorLine("Game Error: ", what, detail.c_str());
}
