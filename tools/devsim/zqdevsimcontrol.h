#pragma once

#include <json/json.h>

class zqdevsim;

// The control interface: JSON commands, in process through zqdevsim::command or over HTTP on 127.0.0.1
// (POST /control with the command as body; GET /status). Every command has "command" and, when it acts on
// one device, "device" (its number, 0 when missing). Answers carry "result": "success" or "error" with
// "error" saying why.
//
//   status                                       devices and ports
//   add device       {device settings}           "device": its number
//   alarm            channel, type ("motion", "io", "videoloss", any other word)
//   message          message, text | hex         a device message of that number
//   channel status   channel, online
//   face report      channel, kind (0: a face)   an AI face report to every subscriber; another kind is an object
//   param answer     match, answer               answer to parameter requests whose data contains match
//   http alarm       alarm (object)              alarm information for the JSON API's event check
//   refuse login     code, count (-1: until cleared, 0: clear)
//   slow             ms                          delay of every answer and upgrade step of the own protocol
//   malformed        on                          answers that are not frames of the protocol
//   refuse streams   status (0 clears), channel  refusal of every stream, search and download; with a channel
//                                                only that channel's live and playback streams
//   upgrade result   code (0: normal)            outcome of the next upgrades
//   http fault       path ("*": every path), delay ms, status, result, reason, error code, drop, silent,
//                    body (answered as it is), count (requests served; -1 until cleared)
//   clear http faults  path (none: every path)
//   http requests    path (none: every path), clear   the JSON API's requests in arrival order
//   user             name, password, disabled, no right, force change
//   certificate      kind ("self-signed": a fresh one at every call; "authority": the test authority's)
//   drop                                         closes every connection of the device
//   reboot           ms                          tells the clients, closes, refuses logins for ms
//   log                                          what the device was asked to do
class zqdevsimcontrol
{
public:
    static Json::Value run(zqdevsim &sim, const Json::Value &command);
};
