#pragma once

// The program-wide event type numbers. Events that report on a session carry the session's type, so a
// receiver tells a preview status from a playback status by type() alone.
namespace zqEventType {
constexpr int kLoginStatus = 1000;
constexpr int kSearchResult = 1001;
constexpr int kPreview = 1003;
constexpr int kRecordByDay = 1004;
constexpr int kRecordByMonth = 1005;
constexpr int kRemotePlayback = 1006;
constexpr int kAlarm = 1007;
constexpr int kUpgrade = 1008;
constexpr int kDownload = 1009;
constexpr int kDownloadEx = 1010;
constexpr int kTalk = 1013;
constexpr int kTalkEx = 1014;
constexpr int kParamQuery = 1027;
constexpr int kParamSet = 1028;
constexpr int kSimpleCmd = 1029;
constexpr int kFaceReport = 1033;
constexpr int kFaceParam = 1034;
constexpr int kConvertFile = 1035;
constexpr int kLocalPlayback = 1036;
constexpr int kPicture = 1037;
constexpr int kRemoteTest = 1038;
constexpr int kStartUpLoaded = 1039;
constexpr int kLogRows = 1040;
constexpr int kDeviceMessage = 1044;
constexpr int kWebPageJson = 1045;
constexpr int kLocalFileStep = 1047;
constexpr int kLocalFileInfo = 1048;
constexpr int kP2PNotice = 1051;
constexpr int kSyncPlayback = 1058;
} // namespace zqEventType
