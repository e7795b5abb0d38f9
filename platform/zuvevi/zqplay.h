#pragma once

// Our player library: decoding, drawing, record files, snapshots, sound and talk.
//
// A play instance is an opaque handle. Calls may come from any thread; callbacks run on the
// instance's own threads unless said otherwise, and may call the library again (a callback may
// even destroy its own instance). The window handle is a QWidget pointer (or its winId()); the
// picture is drawn by a child widget on the GUI thread, never by a player thread.
//
// Records are little-endian fixed-layout blocks, zero-filled by the caller; texts are UTF-8 and
// NUL-terminated within their fields.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Instance kinds of ZQPlayCreatePlayInstance.
enum {
    ZQPLAY_KIND_FILE = 0,    // record files on the PC, time ranges, conversion
    ZQPLAY_KIND_PLAYBACK = 1, // record stream from a device, flow-controlled
    ZQPLAY_KIND_LIVE = 2,    // live stream
    ZQPLAY_KIND_TALK = 3,    // two-way audio
    ZQPLAY_KIND_SYNC = 4     // clock of a synchronous playback
};

// ZQPlayInputNetFrame answers this when its buffer is full; the caller holds the stream and sends again
// after message ZQPLAY_MSG_NEED_DATA.
#define ZQPLAY_E_OUTOFMEMORY ((int)0x8007000E)

// Message codes of the message callback.
enum {
    ZQPLAY_MSG_NEED_DATA = 1,
    ZQPLAY_MSG_FILE_END = 11,
    ZQPLAY_MSG_DECODER_FAILED = 21,
    ZQPLAY_MSG_FILE_CREATE_FAILED = 31,
    ZQPLAY_MSG_FILE_WRITE_FAILED = 32,
    ZQPLAY_MSG_FISHEYE_FRAME = 34,
    ZQPLAY_MSG_NORMAL_FRAME = 35,
    ZQPLAY_MSG_DECODE_FAILED = 36,
    ZQPLAY_MSG_CRC_FAILED = 37,
    ZQPLAY_MSG_NEED_PASSWORD = 38,
    ZQPLAY_MSG_FRAME_ARRIVED = 39,
    ZQPLAY_MSG_RENDER_PICTURE = 40,
    ZQPLAY_MSG_DEVICE_LOST = 41,
    ZQPLAY_MSG_DEVICE_RESET = 42,
    ZQPLAY_MSG_FILE_NEXT = 43
};

// Play modes of ZQPlaySetPlayMode / ZQPlaySetPlayModeEx.
enum {
    ZQPLAY_MODE_NORMAL = 1,
    ZQPLAY_MODE_FORWARD = 2,
    ZQPLAY_MODE_PAUSE = 3,
    ZQPLAY_MODE_SLOW2 = 4,
    ZQPLAY_MODE_SLOW4 = 5,
    ZQPLAY_MODE_SLOW8 = 6,
    ZQPLAY_MODE_SLOW16 = 7,
    ZQPLAY_MODE_FAST2 = 16,
    ZQPLAY_MODE_FAST4 = 17,
    ZQPLAY_MODE_FAST8 = 18,
    ZQPLAY_MODE_FAST16 = 19,
    ZQPLAY_MODE_SINGLE_FRAME = 48,
    ZQPLAY_MODE_REVERSE = 50
};

// Results of ZQPlayNewOpenPlayFileListExV1.
enum {
    ZQPLAY_OPEN_UNKNOWN = -1,
    ZQPLAY_OPEN_NOT_FOUND = -2,
    ZQPLAY_OPEN_ACCESS = -3,
    ZQPLAY_OPEN_PASSWORD = -4,
    ZQPLAY_OPEN_OTHER_MAKER = -5,
    ZQPLAY_OPEN_UNKNOWN_CONTAINER = -6,
    ZQPLAY_OPEN_DECODE = -7,
    ZQPLAY_OPEN_CRC = -8
};

// ZQPlayStartDualTalk_V1 answers this when another talk holds the sound devices.
#define ZQPLAY_TALK_BUSY (-4)

typedef void (*ZQPlayMessageCallback)(int code, void *user, long long value1, long long value2);
typedef void (*ZQPlayTextCallback)(const char *text, void *user);

typedef struct ZQPlayZoomInfo {
    int pictureWidth, pictureHeight;
    int zoomLeft, zoomTop, zoomWidth, zoomHeight;
} ZQPlayZoomInfo;
typedef void (*ZQPlayZoomCallback)(const ZQPlayZoomInfo *zoom, void *user);

// A decoded picture, 32-bit 0xffRRGGBB pixels; valid during the call.
typedef struct ZQPlayPicture {
    const unsigned char *data;
    int width, height, stride;
    int format; // 0: 32-bit RGB
    long long time; // microseconds since 1970, UTC
} ZQPlayPicture;
typedef void (*ZQPlayPictureCallback)(const ZQPlayPicture *picture, void *user);

// Runs on the GUI thread after the picture is painted; painter is the QPainter of the video surface.
typedef void (*ZQPlayDrawCallback)(void *painter, int width, int height, void *user);

// The four callbacks of the general table.
typedef void (*ZQPlayStreamFrameCallback)(int kind, int codec, long long time, const void *data, int length, void *user);
typedef struct ZQPlayYuvFrame {
    const unsigned char *planes[3];
    int strides[3];
    int width, height;
    long long time;
} ZQPlayYuvFrame;
typedef void (*ZQPlayYuvCallback)(const ZQPlayYuvFrame *frame, void *user);
typedef void (*ZQPlayPcmCallback)(const short *samples, int sampleCount, int sampleRate, int channels, void *user);
typedef void (*ZQPlayTimeCallback)(long long time, void *user);

typedef void (*ZQPlayDualCallback)(int length, const void *data, void *user);
typedef void (*ZQPlayAudioDbCallback)(int recordDb, int playDb, void *user);
typedef void (*ZQPlayProgressCallback)(int progress, void *user);

// 280 bytes: player options at start-up.
typedef struct ZQPlayInfo {
    char reserved0[28];
    unsigned char enableHardwareRender; // 28
    char reserved1[251];
} ZQPlayInfo;

// 264 bytes: extra options at start-up.
typedef struct ZQPlayMoreInfo {
    const char *cacheDirectory; // 0
    char reserved[256];
} ZQPlayMoreInfo;

// 264 bytes: window options.
typedef struct ZQPlayWndInfo {
    int reserved0;
    unsigned char disableHardwareDecode; // 4
    char reserved1[3];
    const char *deviceName; // 8
    unsigned int channel;   // 16
    char reserved2[244];
} ZQPlayWndInfo;

// 16 + 256 bytes: the text callback of the message record.
typedef struct ZQPlayMessageInfo {
    ZQPlayTextCallback callback;
    void *user;
    char reserved[256];
} ZQPlayMessageInfo;

// 16 + 64 bytes.
typedef struct ZQPlayZoomRecord {
    ZQPlayZoomCallback callback;
    void *user;
    char reserved[64];
} ZQPlayZoomRecord;

// 272 bytes. The buffer picture callback gets every n-th picture, n being bufferValue.
typedef struct ZQPlayPictureRecord {
    ZQPlayPictureCallback callback; // 0
    void *user;                     // 8
    ZQPlayPictureCallback bufferCallback; // 16
    int bufferValue;                // 24
    char reserved[244];
} ZQPlayPictureRecord;

// 1912 bytes: the general callback table; the four callbacks get the table's user value.
typedef struct ZQPlayCallbackTable {
    void *user;                          // 0
    ZQPlayStreamFrameCallback streamFrame; // 8: every frame as received
    ZQPlayYuvCallback yuvFrame;          // 16: every decoded picture
    ZQPlayPcmCallback pcm;               // 24: every decoded sound block
    ZQPlayTimeCallback playedTime;       // 32: time of every shown picture
    ZQPlayTextCallback text;             // 40: texts (record begin and end)
    void *textUser;                      // 48
    char reserved[1856];
} ZQPlayCallbackTable;

// 1376 bytes: one record file.
typedef struct ZQPlayFileEntry {
    char path[1024];                 // 0
    unsigned long long beginTime;    // 1024: microseconds; with endTime, only this part is played
    unsigned long long endTime;      // 1032
    char reserved0[16];
    char password[64];               // 1056
    int comvIndex;                   // 1120
    char reserved1[252];
} ZQPlayFileEntry;

// 272 bytes.
typedef struct ZQPlayFileList {
    const ZQPlayFileEntry *entries; // 0
    int count;                      // 8
    unsigned char disableAutoNext;  // 12
    char reserved[259];
} ZQPlayFileList;

// 272 bytes.
typedef struct ZQPlaySeekRecord {
    long long time; // 0: microseconds
    int index;      // 8: file of the list, -1 for any
    char reserved[260];
} ZQPlaySeekRecord;

// 280 bytes: start of local recording. The file name's extension picks the format: ".avi" and ".mp4"
// through libavformat, anything else our own ZQMRFile container.
typedef struct ZQPlayRecordRequest {
    const char *fileName;    // 0
    const char *pictureName; // 8: a picture of the first frame, or null
    int maxFileSizeMb;       // 16: 0 for no limit
    int reserved0;
    const void *reserved1;   // 24
    const char *password;    // 32: encrypts a ZQMRFile; null or empty for none
    char reserved2[240];
} ZQPlayRecordRequest;

// 280 bytes: next record file.
typedef struct ZQPlaySwitchRequest {
    const char *fileName; // 0
    const void *reserved0; // 8
    const char *password; // 16
    char reserved1[256];
} ZQPlaySwitchRequest;

// 280 bytes: talk options.
typedef struct ZQPlayTalkInfo {
    int sampleRate;    // 0
    int sampleBits;    // 4
    int audioFormat;   // 8: 1 G.711 A-law, 10 AAC LC, 36..39 G.726 at 16, 24, 32, 40 kbit/s
    int plainCapture;  // 12
    int reserved0;     // 16
    int disableRecord; // 20
    int duplex;        // 24: 1 full, 2 half
    int echoCanceller; // 28
    char reserved1[248];
} ZQPlayTalkInfo;

// Block of ZQPlaySendDualTalkData.
typedef struct ZQPlayTalkData {
    const void *data;
    int length;
    int value; // 0: 16-bit mono samples to encode and send; 1: data already in the talk format
} ZQPlayTalkData;

// 288 bytes: fisheye control.
typedef struct ZQPlayFishControlInfo {
    int reserved0;
    int type;       // 4: 0 PTZ, 1 mouse
    char reserved1[8];
    int code;       // 16: mouse action or PTZ operation
    float x;        // 20: mouse x, or speed
    float y;        // 24: mouse y, or zoom direction
    union {
        float delta;         // 28: mouse delta
        unsigned char start; // 28: PTZ start
    } u;
    char reserved2[256];
} ZQPlayFishControlInfo;

// Overlay shapes; coordinates are fractions of the picture (0..1). A colour of 0 takes the colour
// set with ZQPlaySetColor for that shape kind.
enum { ZQPLAY_SHAPE_RECT = 0, ZQPLAY_SHAPE_LINE = 1, ZQPLAY_SHAPE_SOLID = 2, ZQPLAY_SHAPE_CIRCLE = 3, ZQPLAY_SHAPE_TEXT = 4 };
typedef struct ZQPlayRect {
    float left, top, right, bottom;
    unsigned int color; // 0xAARRGGBB
    int lineWidth;
} ZQPlayRect;
typedef struct ZQPlayLine {
    float x1, y1, x2, y2;
    unsigned int color;
    int lineWidth;
} ZQPlayLine;
typedef struct ZQPlayCircle {
    float centerX, centerY, radius; // radius as a fraction of the picture width
    unsigned int color;
    int lineWidth;
} ZQPlayCircle;
typedef struct ZQPlayText {
    float x, y; // top left
    unsigned int color;
    int pixelSize;
    char text[256];
} ZQPlayText;

// Start-up.
int ZQPlayInitPlayLib(int maxPorts, int reserved1, int reserved2);
int ZQPlayDeinitPlayLib(void);
int ZQPlaySetMaxHardwareDecodeNumber(int count);
int ZQPlayRegisterPlayInfo(const void *info);
int ZQPlayInitMoreInfo(const void *info);
// Decoder flag: once a decoder cannot be made the failure is reported once, until this clears it.
int ZQPlayClearFlag(int flag);

// Instances.
void *ZQPlayCreatePlayInstance(int kind);
int ZQPlayDestroyPlayInstance(void *play);
int ZQPlaySetPlayWndEx(void *play, void *window, const void *wndInfo);
int ZQPlaySetPlayWnd(void *play, void *window);
int ZQPlayStartPlay(void *play);
int ZQPlayStopPlay(void *play);
// A media frame as the network library delivers it (zqmediaframe.h), or a bare H.264/H.265 Annex-B unit.
int ZQPlayInputNetFrame(void *play, const void *data, int length);

// Callbacks.
int ZQPlaySetCallbackMessageEx(void *play, ZQPlayMessageCallback callback, void *user);
int ZQPlaySetCallbackMessageV1(void *play, const void *messageInfo);
int ZQPlayRegisterManyCallbacks(void *play, const void *table);
int ZQPlayRegisterPictureCallback(void *play, const void *record);
int ZQPlaySetZoomCallback(void *play, const void *record);
int ZQPlayRegisterSdkwrapperDrawCallback(void *play, ZQPlayDrawCallback callback, void *user);

// Buffering. Cushion: frames held before the first picture (minimum) and the most a live stream may
// lag before it skips ahead (maximum).
int ZQPlaySetCushionRange(void *play, int minimum, int maximum);
// Flag 1: the stream restarts; wait for a key frame and take the time afresh.
int ZQPlayClearFlagEx(void *play, int flag);
int ZQPlayClearFrameBuffer(void *play);
int ZQPlayClearTime(void *play);
int ZQPlayLostPlay(void *play, void *reserved256);
int ZQPlayResetPlay(void *play, void *reserved256);

// Speed, direction and position.
int ZQPlaySetPlayMode(void *play, int mode, int strategy);
int ZQPlaySetPlayModeEx(void *play, int mode, int strategy);
int ZQPlaySetCurPlayedTimeV1(void *play, const void *seekRecord);
int ZQPlaySetCurPlayedTimeEX(void *play, long long time);
int ZQPlaySeekByKeyFrameIndex(void *play, int fileIndex, int keyFrameIndex, int reserved);
// Microseconds since 1970 (UTC) of the picture shown last; 0 before the first.
unsigned long long ZQPlayGetCurPlayedTime(void *play);

// Record files, synchronous play, conversion.
int ZQPlayNewOpenPlayFileListExV1(void *play, const void *fileList);
int ZQPlayGetPlayFileTimeRange(void *play, unsigned long long *begin, unsigned long long *end);
int ZQPlayClosePlayFile(void *play);
int ZQPlayAddSyncPlayInstance(void *sync, void *member);
int ZQPlayDelSyncPlayInstance(void *sync, void *member);
int ZQPlayConvertFileStart(void *play, const char *source, const char *target, void *user,
                           ZQPlayProgressCallback progress);
int ZQPlayConvertFileStop(void *play);

// Sound; volume 0 to 100.
int ZQPlayOpenSound(void *play);
int ZQPlayCloseSound(void *play);
int ZQPlaySetPlayVolume_s(void *play, int volume);
int ZQPlayGetPlayVolume_s(void *play);
int ZQPlaySetPlayVolume(void *play, int volume);
int ZQPlayGetPlayVolume(void *play);

// Talk.
int ZQPlayStartDualTalk_V1(void *play, const void *talkInfo);
int ZQPlaySendDualTalkData(void *play, const void *talkData);
int ZQPlayStopDualTalk(void *play);
int ZQPlayRegisterSetDualCallback(void *play, ZQPlayDualCallback callback, void *user);
int ZQPlayRegisterSetAudioDbCallback(void *play, ZQPlayAudioDbCallback callback, void *user);

// Snapshot (".jpg", ".jpeg", ".bmp", ".png"; others are written as JPEG) and clip files.
int ZQPlayCapturePicture(void *play, const char *fileName);
int ZQPlayStartlocalrecordFileEx(void *play, const void *request);
int ZQPlaySwitchRecordFileV1(void *play, const void *request);
// Fills the begin and end (microseconds) of the recorded frames.
int ZQPlayStoplocalrecord(void *play, unsigned long long *begin, unsigned long long *end);

// Fisheye: mode 0 shows the picture as it is; any other mode a dewarped view steered by
// ZQPlayFishControl. installMode: 0 ceiling, 1 wall, 2 desk.
int ZQPlayFishControl(void *play, const void *control);
int ZQPlayFishSetMode(void *play, int installMode, int displayMode);

// Proportion: 0 fill the window, 1 the picture's own, 2 4:3, 3 16:9.
int ZQPlayRenderActualProportion(void *play, int proportion);
int ZQPlayGetPlayPicSize(void *play, int *width, int *height);
// View area in picture pixels; an empty or whole area shows the whole picture.
int ZQPlayAdjustViewArea(void *play, int left, int right, int top, int bottom);

// Overlays.
int ZQPlaySetColor(void *play, int shapeKind, unsigned int color, int lineWidth);
int ZQPlayDrawRect(void *play, const ZQPlayRect *rects, int count);
int ZQPlayDrawLine(void *play, const ZQPlayLine *lines, int count);
// One filled rectangle per slot; null removes the slot.
int ZQPlayDrawSolidRect(void *play, const ZQPlayRect *rect, int slot);
int ZQPlayDrawHollowCircle(void *play, const ZQPlayCircle *circles, int count);
// One text per slot; null removes the slot.
int ZQPlayDrawText(void *play, const ZQPlayText *text, int slot);
// Shows an uploaded picture in the area (fractions: left, top, right, bottom); show 0 hides it.
int ZQPlayDrawPicture(void *play, int pictureId, const float *area, int show);
// Returns the new picture's id (above 0), or 0 when the bytes are no picture.
int ZQPlayUploadPictureFromMemory(void *play, const void *bytes, int size, int reserved);
// Picture id 0 deletes every picture.
int ZQPlayDeletePicture(void *play, int pictureId, int reserved);

#ifdef __cplusplus
}
#endif
