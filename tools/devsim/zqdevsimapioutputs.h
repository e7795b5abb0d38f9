#pragma once

// Endpoints of the device outputs a live page switches: baby mode, privacy cover, door, manual alarm outputs
// and the mobile-device (USB) function. State is replayed from the device's log, so a query shows what the
// last accepted set asked; refusals and odd answers are scripted with the device's HTTP faults.
//
//   /API/PreviewChannel/BabyMode/Get           "data": channel (a channel key), enable (false until set)
//   /API/PreviewChannel/BabyMode/Set           "enable" (bool) and a known "channel" required
//   /API/PreviewChannel/ControlBtn/Set         "channel" "CHn", "privacy_protection" (bool) and
//                                              "operation_type" "privacy_protection" required
//   /API/PreviewChannel/DoorControlStatus/Set  "channel_info" with one "CHn" whose "door_status" is "Closed" or
//                                              "Unlock"
//   /API/PreviewChannel/ManualAlarm/Get        "data": "Local->1", "Local->2" and "CHn->1" of the first two
//                                              channels, each a bool
//   /API/PreviewChannel/ManualAlarm/Set        every output of the device, each a bool; a partial or unknown
//                                              set is refused with "illegal_param"
//   /API/Maintenance/MobileDevInfo/Set         "MobileDevEnable" the text "0" or "1"
void zqdevsimOutputRoutes();
