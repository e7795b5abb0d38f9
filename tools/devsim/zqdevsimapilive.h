#pragma once

// Endpoints of a live window: the zero channel's split picture, the device time, tags of the recording and
// the floodlight-linked audio alarm. The zero channel shows what the last set asked; tags are kept in the
// request log only.
//
//   /API/PreviewChannel/ZeroChnState/Get            "data": split_mode (4, 9 or 16 by channels), preview_mode,
//                                                   chn_list (cell to camera, 0-based), encode_ch
//   /API/PreviewChannel/ZeroChnState/Set            "data": encode_ch, preview_mode
//   /API/SystemConfig/DateTime/Get                  "data": date, time (the host's local time), date_format
//                                                   "YYYY-MM-DD", time_format "24"
//   /API/Playback/Tag/Range                         "data": Tag_name.max_len 32
//   /API/Playback/Tag/Set                           refused with "illegal_param" without a name
//   /API/PreviewChannel/Floodlight2AudioAlarm/Set   "success"
//   /API/SystemConfig/ImageStitching/Get            "data": channel_info.<channel>: ds_distance (the last set,
//                                                   else 10), ds_distance_range 5 to 50
//   /API/SystemConfig/ImageStitching/Set            refused with "illegal_param" outside 5 to 50
void zqdevsimLiveRoutes();
