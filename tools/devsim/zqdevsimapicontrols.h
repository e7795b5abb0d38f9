#pragma once

// Floodlight, red and blue light and siren of a channel. Requests name the channel by its key ("CH1" ...);
// another key is refused with "illegal_param". The device keeps the state of the sets it took, so a query shows
// it; refusals are scripted with the device's HTTP faults.
//
//   /API/PreviewChannel/Floodlight2AudioAlarm/Get  "data": channel, floodlight_switch, audioAlarm_switch,
//                                                  redBlueLight_switch, the value ranges 0..100, and
//                                                  floodlight_value / audioAlarm_value once a set gave them
//   /API/PreviewChannel/Floodlight2AudioAlarm/Set  "operation_type" Floodlight, AudioAlarm or RedBlueLight;
//                                                  takes the switches (bool) and values (0..100) it carries
void zqdevsimControlRoutes();
