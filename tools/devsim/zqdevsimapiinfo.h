#pragma once

// Endpoints a client reads right after its login, and the few general settings it writes, filled from the
// device's own configuration. Each needs the login's session.
//
//   /API/Login/DevicePage/Get            "main": the device's web menu ("Display"/"Channel"/"Channel Config" on
//                                        recorders; "AI" and "Intelligent" first on AI cameras)
//   /API/ChannelConfig/OSD/Range         "channel_info"."items": per "CH1" up the longest name texts
//   /API/ChannelConfig/OSD/Get|Set       "channel_info": per channel key "name"."text", the name on the video
//   /API/ChannelConfig/ChannelConfig/Get "channel_info": per channel key its "camera_type" (Analog, Digital,
//                                        Wireless) and name
//   /API/SystemInfo/Base/Get             flat texts: name, model, versions, addresses, ports, MAC, P2P ID
//   /API/SystemInfo/Channel/Get          "channel_info": per channel key alias, state and the three streams
//   /API/SystemInfo/Record/Get           "channel_info": per channel key the recording's state and stream
//   /API/SystemInfo/Network/Get          "lan", "dns1", "dns2", "port", "bandwidth"
//   /API/StorageConfig/Disk/Get          "disk_info": per disk sizes in MB and recording times in seconds
//   /API/SystemConfig/User/Get           "user_info": "ADMIN" (the first account) and "users"; never a password
//   /API/AlarmConfig/Disarming/Get|Set   "disarming"; /API/AlarmConfig/IPCDisarming/Get|Set: "enable"
//   /API/SystemConfig/General/Get|Set    "device_name", "autoOpenPreview"
void zqdevsimInfoRoutes();
