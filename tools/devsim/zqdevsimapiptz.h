#pragma once

// PTZ endpoints of a channel. Every request names the channel by its key ("CH1" ...); another key is refused
// with "illegal_param". The device keeps its presets from the control requests it took (set and clear), so a
// state query shows them; refusals and odd answers are scripted with the device's HTTP faults.
//
//   /API/PreviewChannel/PTZ/Range              "data": channel, ptz_version ("2.0" at PTZ version 1 and 2,
//                                              "3.0" from 3, else none), speed 1..100, x1/x2 0..3600,
//                                              y1/y2 -900..900, lens pairs, direction words, quick-use words,
//                                              advanced_mode, line_scan_speed and watch_mode_mode items,
//                                              trace_interval, trace_scan_speed, watch_mode_time
//   /API/PreviewChannel/PTZ/Get                "data": channel, preset_point (numbers set), preset_point_obj
//                                              (rows 1..8 and every preset set), zoom/focus values, and the
//                                              version 2 state: 4 traces, 4 patterns, line-scan area and speed,
//                                              watch mode and the running cruise, replayed from the commands taken
//   /API/PreviewChannel/PTZ/Control            "cmd" (or "utc_cmd") required; a preset command needs its
//                                              number (1 to 255) in "preset_point_index" or "preset_point_no";
//                                              trace, pattern, line-scan and watch-mode commands with fields out
//                                              of range are refused with "illegal_param"
//   /API/PreviewChannel/PTZ/Control/Progress   "data": channel, zoom_progress and focus_progress 100
void zqdevsimPtzRoutes();
