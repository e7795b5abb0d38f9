#pragma once

#include <string>

// The device log: one process-wide file that every own-kind operation writes a line to, placed by the
// "log_path" of "ZQNet.ini" beside the executable. Nothing is written while it is closed. Never give it a
// password, token or cookie.

// printf-style; the line gets the local time in front. A line longer than a log line may be is cut and still
// ends with a line feed.
void device_log(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Reads "ZQNet.ini" in the folder and opens the log it names; false (log closed) when there is none.
bool device_log_open_from(const std::string &folder);
// The folder of the running program.
std::string device_log_program_folder();
void device_log_close();
bool device_log_is_open();
std::string device_log_path();
