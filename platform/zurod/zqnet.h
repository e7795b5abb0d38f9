#pragma once

// Our network library for the maker's own device family: connections, live and recorded streams, record
// search, download, talk, upgrade, parameters, PTZ, LAN search, P2P tunnels and an HTTP client.
//
// Rules every caller may rely on:
// - Records and texts passed in are copied before the call returns.
// - Callbacks run on the library's own threads with the user value given at registration; texts and records
//   handed to a callback are valid only during the call. The library may be called again from inside its
//   callbacks.
// - No connection callback comes before ZQNetConnectionStartV1 has returned.
// - Once a Stop call of a session or connection has returned, no callback of it runs or starts (a Stop made
//   from inside one of its own callbacks returns at once; that callback is the last).
// - ZQNetQueryParamJson calls its answer callback before it returns, or not at all.
// - A playback frame callback that answers 0 ("full") holds the stream; the frame is offered again after
//   ZQNetReqRecordData.
//
// Handles are 64-bit values, 0 for none. Records are little-endian and laid out byte for byte as below.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t ZQNET_HANDLE;

#pragma pack(push, 1)

// 8-byte time: year, month, day, hour, minute, second, one zero byte.
typedef struct ZQNET_TIME
{
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved;
} ZQNET_TIME;

// ---- Start-up -------------------------------------------------------------------------------------------

typedef struct ZQNET_P2P_SERVER_INFO
{
    char mainServerAddr[128];
    int32_t mainServerPort;
    char subServerAddr[128];
    int32_t subServerPort;
    uint8_t customer;
    uint8_t region;
    uint8_t partnerP2pDisabled;
    uint8_t reserved1[13];
    const void *extraData;
    uint64_t extraSize;
    const char *iotRouter;
    const char *cacheDirectory;
    const char *dllPath;
    const char *iotRouterV1;
    int32_t localPort;
    uint8_t reserved2[196];
} ZQNET_P2P_SERVER_INFO;

typedef int (*ZQNetP2PProcessCallback)(const char *notice, void *user);

// ---- Connections ----------------------------------------------------------------------------------------

// Device message: number (low 16 bits used), payload and its length.
typedef int (*ZQNetMessageCallback)(int message, const char *data, unsigned int length, void *user);
// HTTP-form login: status code with the device's device information and channel information texts.
typedef int (*ZQNetLoginInfoCallback)(int code, const char *deviceInfo, const char *channelInfo, void *user);
// Connection status: code and a payload (ZQNET_CONNECT_MODE for 121, 122, 127, 156, 157, else a text or null).
typedef int (*ZQNetStatusCallback)(int code, void *payload, void *user);

// Protocol flags of the connection request.
enum {
    ZQNET_PROTOCOL_MEDIA = 0x01,
    ZQNET_PROTOCOL_HTTP = 0x02,
    ZQNET_PROTOCOL_HTTPS = 0x04,
    ZQNET_PROTOCOL_AUTO = 0x07,
};

// P2P platform numbers of the connection and tunnel requests that reach a device through the forwarder.
enum {
    ZQNET_P2P_IP = 0,
    ZQNET_P2P_DDNS = 23,
};

typedef struct ZQNET_CONNECT_REQUEST
{
    const char *address;          // 0   address or P2P identifier
    int32_t port;                 // 8
    uint8_t reserved12[4];
    const char *user;             // 16
    const char *password;         // 24
    uint8_t reserved32[16];
    void *userValue;              // 48
    int32_t autoReconnect;        // 56  1: connect again after a loss
    uint8_t reserved60[4];
    ZQNetMessageCallback messageCallback;  // 64
    int32_t keepAlive;            // 72  1: watch the connection with keep-alive frames
    uint8_t reserved76[12];
    int32_t p2pType;              // 88
    uint8_t reserved92[4];
    const char *ddnsServer;       // 96
    uint8_t reserved104[2];
    uint8_t oemType;              // 106
    uint8_t protocolFlags;        // 107
    uint8_t reserved108[4];
    ZQNetLoginInfoCallback loginInfoCallback;  // 112
    ZQNetStatusCallback statusCallback;        // 120
    const char *terminalInfo;     // 128
    uint8_t httpApiVersionCheck;  // 136
    uint8_t realProtocol;         // 137
    uint8_t disableMediaInAutoMode;  // 138
    uint8_t newCgiCheck;          // 139
    uint8_t reserved140[4];
    const char *registerUid;      // 144
    const char *eventCheckExtData;  // 152
    uint8_t reserved160[8];
    const char *loginJson;        // 168
    const char *loginPostData;    // 176
    const char *certificatePin;   // 184  hex SHA-256 of the HTTPS key the user accepted for this device
    uint8_t reserved192[200];
} ZQNET_CONNECT_REQUEST;

// Payload of the connection mode codes.
typedef struct ZQNET_CONNECT_MODE
{
    uint8_t reserved[8];
    uint16_t vid;
    uint16_t pid;
    uint16_t gid;
    uint8_t reserved14[2];
} ZQNET_CONNECT_MODE;

#define ZQNET_DEVICE_INFO_SIZE 1232

typedef struct ZQNET_HTTP_DEVICE_INFO
{
    char realAddress[64];      // 0
    char address[32];          // 64
    int32_t port;              // 96
    int8_t isHttps;            // 100
    int8_t passwordEncrypted;  // 101
    int8_t supportRecoverPassword;  // 102
    int8_t useRecoverPassword;      // 103
    char token[128];           // 104
    char cookie[256];          // 232
    char userName[32];         // 488
    int32_t realPort;          // 520
    char protocol[24];         // 524
    uint8_t activationPassword;        // 548
    uint8_t syncActivationPassword;    // 549
    uint8_t hasDefaultConnectPassword; // 550
    uint8_t reserved551;
    uint8_t recoverNeedsAuthentication;  // 552
    uint8_t recoverPasswordSet;          // 553
    uint8_t recoverPasswordEnabled;      // 554
    uint8_t reserved555[957];
} ZQNET_HTTP_DEVICE_INFO;

typedef struct ZQNET_SIMPLE_CMD
{
    int32_t mainCommand;
    int32_t subCommand;
    const void *data;
    int32_t length;
    int32_t reserved;
} ZQNET_SIMPLE_CMD;

// Answer of a parameter request: the device's bytes.
typedef int (*ZQNetParamAnswerCallback)(const char *data, int length, void *user);

typedef struct ZQNET_TEMP_PARAM_REQUEST
{
    int32_t message;    // 0   answered as this device message
    int32_t channel;    // 4
    const void *data;   // 8
    ZQNetParamAnswerCallback answerCallback;  // 16 optional; else the answer comes as a device message
    int32_t length;     // 24
    int32_t flags;      // 28
    uint8_t reserved[32];
} ZQNET_TEMP_PARAM_REQUEST;

typedef struct ZQNET_PARAM_JSON_REQUEST
{
    int32_t message;    // 0
    uint8_t reserved4[4];
    const char *data;   // 8
    int32_t length;     // 16
    uint8_t reserved20[4];
    ZQNetParamAnswerCallback answerCallback;  // 24
    void *userValue;    // 32
    uint8_t flag;       // 40
    uint8_t reserved41[255];
} ZQNET_PARAM_JSON_REQUEST;

typedef struct ZQNET_SET_PARAM_JSON_REQUEST
{
    int32_t message;
    uint8_t reserved4[4];
    const char *data;
    int32_t length;
    uint8_t reserved20[4];
    ZQNetParamAnswerCallback answerCallback;
    void *userValue;
    uint8_t flag;
    uint8_t reserved41[247];
} ZQNET_SET_PARAM_JSON_REQUEST;

// ---- LAN search and network change ----------------------------------------------------------------------

typedef struct ZQNET_SEARCH_RESULT
{
    char ip[16];            // 0
    char hostName[36];      // 16
    char netmask[16];       // 52
    char gateway[16];       // 68
    char dns1[16];          // 84
    char dns2[16];          // 100
    uint32_t mediaPort;     // 116
    uint32_t webPort;       // 120
    uint32_t networkMode;   // 124
    char deviceType[28];    // 128
    uint64_t deviceTypeUll; // 156
    char deviceVersion[36]; // 164
    uint32_t deviceId;      // 200
    char deviceName[36];    // 204
    char macAddr[36];       // 240
    uint32_t channelNumber; // 276
    uint8_t version;        // 280
    int8_t netInterface;    // 281
    char p2pId[38];         // 282
    char manufacture[32];   // 320
    uint16_t rtspPort;      // 352
    int8_t analogChannelNumber;  // 354
    uint8_t reserved355;
    ZQNET_TIME systemTime;  // 356 (only the first six fields)
    int8_t isFirstLogin;    // 364
    uint8_t inputPinCount;  // 365
    uint8_t outputPinCount; // 366
    int8_t supportTwoWayTalk;  // 367
    char httpApiVersion[16];   // 368
    uint32_t httpsPort;     // 384
    int8_t supportHttpApiConfigNet;  // 388
    uint8_t reserved389[3];
    uint32_t sysChannelNum; // 392
    char serialNum[32];     // 396
    uint8_t ipv6[16];       // 428
    uint8_t reserved444[4];
} ZQNET_SEARCH_RESULT;

// One found device, then a null record at the end of the search.
typedef int (*ZQNetSearchResultCallback)(const ZQNET_SEARCH_RESULT *result, void *context);

typedef struct ZQNET_SEARCH_PARAM
{
    ZQNetSearchResultCallback callback;
    void *context;
    uint8_t oemType;
    uint8_t reserved17;
    uint16_t receiveTimeoutMs;
    uint32_t reserved20;
} ZQNET_SEARCH_PARAM;

typedef struct ZQNET_SEARCH_P2P_PARAM
{
    ZQNetSearchResultCallback callback;
    void *context;
    uint8_t oemType;
    uint8_t reserved17[3];
    char startIp[64];
    char stopIp[64];
    uint16_t receiveTimeoutMs;
    uint8_t reserved150[258];
} ZQNET_SEARCH_P2P_PARAM;

typedef struct ZQNET_NEW_DEV_INFO
{
    uint8_t fixed[16];
    char user[64];
    char password[64];
    uint8_t originalIp[4];
    uint8_t changeIp[4];
    uint8_t netmask[4];
    uint8_t gateway[4];
    uint8_t dns1[4];
    uint8_t dns2[4];
    char macAddr[40];
    uint64_t deviceTypeUll;
    int32_t mediaPort;
    int32_t webPort;
    uint8_t networkMode;
    uint8_t one;
    uint8_t zero;
    uint8_t pointToPoint;
    uint8_t reserved228[516];
} ZQNET_NEW_DEV_INFO;

// ---- Live and recorded streams --------------------------------------------------------------------------

// One media frame (header and payload as the protocol describes). The extra value is reserved (null).
// Playback answers 0 when it cannot take the frame now ("full"), 1 otherwise.
typedef int (*ZQNetFrameCallback)(const unsigned char *frame, unsigned int length, void *user, void *extra);
typedef int (*ZQNetStreamStatusCallback)(int code, void *user);
typedef int (*ZQNetTextCallback)(const char *text, void *user);

typedef struct ZQNET_PREVIEW_REQUEST
{
    uint32_t channel;      // 0
    uint8_t streamCode;    // 4: 0 main, 1 sub, 2 mobile, 4 zero channel, 6 fourth
    uint8_t reserved5[3];
    uint32_t reserved8;
    uint32_t autoConnect;  // 12
    ZQNetFrameCallback frameCallback;  // 16
    void *userValue;       // 24
    uint8_t reserved32[16];
    ZQNetStreamStatusCallback statusCallback;  // 48
    ZQNetTextCallback textCallback;            // 56
    const char *requestText;                   // 64
    uint8_t reserved72[248];
} ZQNET_PREVIEW_REQUEST;

typedef struct ZQNET_RECORD_PLAY_REQUEST
{
    uint32_t channel;       // 0
    uint32_t recordType;    // 4
    ZQNET_TIME beginTime;   // 8
    ZQNET_TIME endTime;     // 16
    ZQNetFrameCallback frameCallback;          // 24
    ZQNetStreamStatusCallback statusCallback;  // 32
    void *userValue;        // 40
    uint8_t reserved48[12];
    uint8_t streamCode;     // 60
    uint8_t streamMode;     // 61
    uint8_t modeRestart;    // 62
    uint8_t jumpRestart;    // 63
    uint8_t reserved64[8];
    ZQNetTextCallback textCallback;  // 72
    ZQNET_TIME startBegin;  // 80
    ZQNET_TIME startEnd;    // 88
    uint32_t recordTypeEx[4];  // 96
    uint8_t dstFlag;        // 112
    uint8_t reserved113[7];
    const char *recordTypeList;  // 120
    const char *requestText;     // 128
    uint8_t reserved136[232];
} ZQNET_RECORD_PLAY_REQUEST;

// ---- Record search --------------------------------------------------------------------------------------

typedef int (*ZQNetRecordBatchCallback)(const void *records, int count, void *user);

typedef struct ZQNET_QUERY_DAY_REQUEST
{
    uint32_t channel;       // 0
    uint32_t recordType;    // 4
    uint8_t streamKind;     // 8
    uint8_t reserved9[6];
    uint8_t smartSearch;    // 15
    uint32_t smartRegion[18];  // 16
    ZQNET_TIME beginTime;   // 88
    ZQNET_TIME endTime;     // 96
    uint32_t recordFormat;  // 104: 3, 4 or 5
    uint8_t reserved108[4];
    ZQNetRecordBatchCallback resultCallback;  // 112
    void *userValue;        // 120
    ZQNetTextCallback noAuthorityCallback;    // 128
    uint8_t reserved136[4];
    uint32_t count;         // 140
    uint32_t recordTypeEx[4];  // 144
    const char *recordTypeList;   // 160
    const char *positionDetail;   // 168
    const char *requestText;      // 176
    uint8_t reserved184[208];
} ZQNET_QUERY_DAY_REQUEST;

typedef struct ZQNET_QUERY_MONTH_REQUEST
{
    uint32_t channelMask[8];  // 0
    uint32_t recordType;      // 32
    uint8_t streamKind;       // 36
    uint8_t reserved37[79];
    ZQNET_TIME beginTime;     // 116
    ZQNET_TIME endTime;       // 124
    uint8_t reserved132[12];
    void *userValue;          // 144
    ZQNetRecordBatchCallback dayCallback;   // 152
    ZQNetTextCallback noAuthorityCallback;  // 160
    uint8_t reserved168[8];
    const char *requestText;  // 176
    uint8_t reserved184[232];
} ZQNET_QUERY_MONTH_REQUEST;

// Result records of a search by day, by record format.
typedef struct ZQNET_RECORD_V3
{
    uint32_t size;          // 0: 56
    ZQNET_TIME beginTime;   // 4
    ZQNET_TIME endTime;     // 12
    uint32_t type;          // 20
    uint32_t fileSize;      // 24: kilobytes
    uint32_t newTypes[4];   // 28
    uint32_t recordId;      // 44: the device's own file number
    uint32_t reserved48[2];
} ZQNET_RECORD_V3;

typedef struct ZQNET_RECORD_V4
{
    uint32_t size;          // 0: 76
    ZQNET_TIME beginTime;   // 4
    ZQNET_TIME endTime;     // 12
    uint32_t type;          // 20
    uint32_t fileSize;      // 24
    int32_t recordId;       // 28
    int32_t diskEventId;    // 32
    uint8_t reserved36[2];
    uint8_t dstFlag;        // 38
    uint8_t reserved39[9];
    uint32_t newTypes[4];   // 48
    char typeName[8];       // 64
    uint8_t lock;           // 72
    uint8_t reserved73[3];
} ZQNET_RECORD_V4;

typedef struct ZQNET_RECORD_V5
{
    ZQNET_RECORD_V4 base;   // 0, size 84
    const char *recordTypeJson;  // 76: {"record_type_arr":[...]}
} ZQNET_RECORD_V5;

// Search by month: one record per day with recordings.
typedef struct ZQNET_MONTH_DAY
{
    uint32_t size;       // 0: 12
    uint16_t year;       // 4
    uint8_t month;       // 6
    uint8_t day;         // 7
    uint32_t typeMask;   // 8
} ZQNET_MONTH_DAY;

// ---- Download -------------------------------------------------------------------------------------------

typedef int (*ZQNetDownloadStatusCallback)(int code, unsigned int percent, void *extra, void *user);
typedef int (*ZQNetDownloadTextCallback)(const char *text, void *user, void *extra1, void *extra2);
typedef int (*ZQNetDataCallback)(const unsigned char *data, unsigned int length, void *user, void *extra);

typedef struct ZQNET_DOWNLOAD_FILE_REQUEST
{
    int32_t channel;        // 0
    uint8_t streamKind;     // 4
    uint8_t reserved5[3];
    int32_t unionFlag;      // 8: 1, 2 or 3 for the record formats 3, 4 and 5
    uint8_t reserved12[4];
    const void *record;     // 16: the search result record
    const char *fileName;   // 24
    int32_t one;            // 32
    uint8_t reserved36[4];
    ZQNetDownloadStatusCallback statusCallback;  // 40
    void *userValue;        // 48
    int32_t maxSingleFileSize;  // 56: megabytes, 0 for no limit
    uint8_t reserved60[20];
    ZQNetDownloadTextCallback textCallback;  // 80
    ZQNetDataCallback dataCallback;          // 88
    const char *password;   // 96
    uint32_t newTypes[4];   // 104
    const char *recordTypeList;  // 120
    const char *requestText;     // 128
    uint8_t reserved136[192];
} ZQNET_DOWNLOAD_FILE_REQUEST;

typedef struct ZQNET_DOWNLOAD_TIME_REQUEST
{
    int32_t channel;        // 0
    uint32_t recordType;    // 4
    uint8_t streamKind;     // 8
    uint8_t reserved9[7];
    ZQNET_TIME beginTime;   // 16
    ZQNET_TIME endTime;     // 24
    char fileName[256];     // 32
    int32_t one;            // 288
    uint8_t reserved292[4];
    int64_t totalSize;      // 296
    ZQNetDownloadStatusCallback statusCallback;  // 304
    void *userValue;        // 312
    int32_t maxSingleFileSize;  // 320
    uint8_t reserved324[20];
    ZQNetDownloadTextCallback textCallback;  // 344
    ZQNetDataCallback dataCallback;          // 352
    const char *password;   // 360
    uint32_t newTypes[4];   // 368
    const char *recordTypeList;  // 384
    const char *requestText;     // 392
    uint8_t reserved400[192];
} ZQNET_DOWNLOAD_TIME_REQUEST;

// ---- Talk -----------------------------------------------------------------------------------------------

typedef struct ZQNET_TALK_REQUEST
{
    ZQNetDataCallback audioCallback;  // 0
    void *userValue;        // 8
    uint8_t reserved16[12];
    uint8_t twoWay;         // 28
    uint8_t fullDuplex;     // 29
    uint8_t analogue;       // 30
    uint8_t reserved31;
    uint32_t channel;       // 32
    uint8_t reserved36[4];
    ZQNetStreamStatusCallback statusCallback;  // 40
    ZQNetTextCallback textCallback;            // 48
    uint8_t speaker;        // 56
    uint8_t reserved57[7];
    const char *requestText;  // 64
    uint8_t reserved72[8];
} ZQNET_TALK_REQUEST;

// ---- Upgrade --------------------------------------------------------------------------------------------

// detail: the percent for 394, the address of a ZQNET_IPC_UPGRADE_STATE for 402, else 0.
typedef int (*ZQNetUpgradeCallback)(int code, intptr_t detail, void *user);

typedef struct ZQNET_UPGRADE_REQUEST
{
    const char *fileName;   // 0
    ZQNetUpgradeCallback statusCallback;  // 8
    void *userValue;        // 16
    int32_t fileType;       // 24
    uint32_t channelWord;   // 28
    int32_t sleepTime;      // 32
    uint32_t channelWordsEx[17];  // 36
} ZQNET_UPGRADE_REQUEST;

typedef struct ZQNET_IPC_UPGRADE_STATE
{
    uint8_t reserved0[4];
    int32_t channel;   // 4
    uint8_t state;     // 8: 0 running, 1 done, 254 error, 255 failed
    uint8_t percent;   // 9
    uint8_t reserved10[2];
} ZQNET_IPC_UPGRADE_STATE;

// ---- P2P tunnel and HTTP client -------------------------------------------------------------------------

typedef struct ZQNET_P2P_TUNNEL_STATUS ZQNET_P2P_TUNNEL_STATUS;
typedef int (*ZQNetTunnelCallback)(const ZQNET_P2P_TUNNEL_STATUS *status);

typedef struct ZQNET_P2P_TUNNEL_REQUEST
{
    const char *address;   // 0  address or P2P identifier
    int32_t port;          // 8  the device's port to reach
    int32_t p2pType;       // 12
    const char *ddnsServer;  // 16
    ZQNetTunnelCallback statusCallback;  // 24
    void *userValue;       // 32
    uint8_t oemType;       // 40
    uint8_t protocolMask;  // 41
    uint8_t httpApiVersionCheck;  // 42
    uint8_t reserved43[253];
} ZQNET_P2P_TUNNEL_REQUEST;

struct ZQNET_P2P_TUNNEL_STATUS
{
    int32_t code;          // 0: 0 connecting, 2 closed, 3 failed, 4 lost, 101 open
    uint8_t reserved4[12];
    void *userValue;       // 16
    uint8_t reserved24[40];
    const char *realAddress;  // 64
    uint32_t realPort;     // 72
    uint8_t reserved76[4];
    const char *protocol;  // 80
    const char *ip;        // 88: local end of the tunnel
    uint32_t port;         // 96
    uint8_t reserved100[4];
};

typedef struct ZQNET_HTTP_ANSWER
{
    const char *data;      // 0
    void *userValue;       // 8
    int32_t length;        // 16
    int32_t httpStatus;    // 20
} ZQNET_HTTP_ANSWER;

// state: 0 a piece of the body follows in more calls, 1 last piece, -1 the request failed.
typedef int (*ZQNetHttpAnswerCallback)(const ZQNET_HTTP_ANSWER *answer, int reserved, int length, int state);

typedef struct ZQNET_HTTP_CLIENT_REQUEST
{
    const char *url;       // 0
    const char *postData;  // 8
    uint8_t method;        // 16: 0 GET, 1 POST
    uint8_t reserved17[7];
    ZQNetHttpAnswerCallback answerCallback;  // 24
    void *userValue;       // 32
    uint8_t reserved40[256];
} ZQNET_HTTP_CLIENT_REQUEST;

// ---- AI reports and parameter channel -------------------------------------------------------------------

// header: byte 0 report type, byte 1 version.
typedef int (*ZQNetAlarmReportCallback)(const unsigned char *data, unsigned int length, const unsigned char *header,
                                        void *user);
typedef int (*ZQNetAlarmParamCallback)(const unsigned char *data, unsigned int length, void *user);
// 1 open, 2 failed or closed.
typedef int (*ZQNetAlarmStatusCallback)(int code, void *user);

typedef struct ZQNET_ALARM_INFO_REQUEST
{
    void *dataCallback;    // 0: ZQNetAlarmReportCallback or ZQNetAlarmParamCallback
    ZQNetAlarmStatusCallback statusCallback;  // 8
    void *userValue;       // 16
    uint8_t reserved24[256];
} ZQNET_ALARM_INFO_REQUEST;

typedef struct ZQNET_ALARM_PARAM_SEND
{
    const void *data;
    int32_t length;
    uint8_t reserved12[260];
} ZQNET_ALARM_PARAM_SEND;

// ---- PTZ and device snapshot ----------------------------------------------------------------------------

typedef struct ZQNET_PTZ_REQUEST
{
    int32_t values[11];
} ZQNET_PTZ_REQUEST;

typedef struct ZQNET_CAPTURE_REQUEST
{
    uint32_t channel;      // 0
    uint8_t reserved4[12];
    char pictureName[260]; // 16
    int32_t eight;         // 276
    uint8_t reserved280[8];
} ZQNET_CAPTURE_REQUEST;

#pragma pack(pop)

// ---- Calls ----------------------------------------------------------------------------------------------

int ZQNetInit(void);
int ZQNetRelease(void);

int ZQNetInitP2PServerInfo(const ZQNET_P2P_SERVER_INFO *info);
int ZQNetRegisterP2PProcessCallback(ZQNetP2PProcessCallback callback, void *user);

// Connection handle, or 0 when the request is refused; the outcome comes later through the callbacks.
ZQNET_HANDLE ZQNetConnectionStartV1(const ZQNET_CONNECT_REQUEST *request);
// Takes the address of the caller's handle and sets it to 0.
int ZQNetConnectionStop(ZQNET_HANDLE *connection);
int ZQNetResetConnection(ZQNET_HANDLE connection);
// Copy of the device information; 0 when there is none (not logged in).
int ZQNetGetDevInfo(ZQNET_HANDLE connection, void *buffer, int size);
int ZQNetGetHttpDevInfo(ZQNET_HANDLE connection, void *buffer, int size);

// 1 sent, 0 not connected.
int ZQNetSimpleCmd(ZQNET_HANDLE connection, const ZQNET_SIMPLE_CMD *command);
int ZQNetQueryTemporaryParam(ZQNET_HANDLE connection, const ZQNET_TEMP_PARAM_REQUEST *request);
// 1 when the request went out; the answer comes later through its callback. The request's address
// identifies the query for ZQNetAsyncStopQueryParamJson.
int ZQNetAsyncStartQueryParamJson(ZQNET_HANDLE connection, const ZQNET_PARAM_JSON_REQUEST *request);
int ZQNetAsyncStartSetParamJson(ZQNET_HANDLE connection, const ZQNET_SET_PARAM_JSON_REQUEST *request);
int ZQNetAsyncStopQueryParamJson(ZQNET_HANDLE connection, const void *request);
// Blocking: the answer callback runs before the call returns; 1 answered, 0 not.
int ZQNetQueryParamJson(ZQNET_HANDLE connection, const ZQNET_PARAM_JSON_REQUEST *request);

// No connection: the device is reached by its "original ip"; non-zero when it took the settings.
int ZQNetSetNewDevInfoEx(const ZQNET_NEW_DEV_INFO *request);
int ZQNetSearchDev(const ZQNET_SEARCH_PARAM *param);
int ZQNetSearchDevPoint2Point(const ZQNET_SEARCH_P2P_PARAM *param);

ZQNET_HANDLE ZQNetStartPreviewV1(ZQNET_HANDLE connection, const ZQNET_PREVIEW_REQUEST *request);
int ZQNetStopPreview(ZQNET_HANDLE connection, ZQNET_HANDLE *stream);

ZQNET_HANDLE ZQNetStartRecordPlayV2(ZQNET_HANDLE connection, const ZQNET_RECORD_PLAY_REQUEST *request);
int ZQNetStopRecordPlay(ZQNET_HANDLE *stream);
// Releases a stream held by a "full" answer; the three values are reserved.
int ZQNetReqRecordData(ZQNET_HANDLE stream, int reserved1, int reserved2, int reserved3);

ZQNET_HANDLE ZQNetAsyncQueryRecordFileByDayV1(ZQNET_HANDLE connection, const ZQNET_QUERY_DAY_REQUEST *request);
ZQNET_HANDLE ZQNetAsyncQueryRecordFileByMonthV1(ZQNET_HANDLE connection, const ZQNET_QUERY_MONTH_REQUEST *request);
int ZQNetAsyncQueryRecordFileStopV1(ZQNET_HANDLE connection, ZQNET_HANDLE query);

ZQNET_HANDLE ZQNetStartDownloadByFile(ZQNET_HANDLE connection, const ZQNET_DOWNLOAD_FILE_REQUEST *request);
ZQNET_HANDLE ZQNetStartDownloadByTime(ZQNET_HANDLE connection, const ZQNET_DOWNLOAD_TIME_REQUEST *request);
int ZQNetPauseDownloadFile(ZQNET_HANDLE *download);
int ZQNetResumeDownloadFile(ZQNET_HANDLE *download);
int ZQNetStopDownloadFile(ZQNET_HANDLE *download);

ZQNET_HANDLE ZQNetStartDualtalk(ZQNET_HANDLE connection, const ZQNET_TALK_REQUEST *request);
int ZQNetSendDualtalkData(ZQNET_HANDLE talk, const void *data, unsigned int length);
int ZQNetStopDualtalk(ZQNET_HANDLE *talk);

ZQNET_HANDLE ZQNetStartRemoteUpgradeEx(ZQNET_HANDLE connection, const ZQNET_UPGRADE_REQUEST *request);
int ZQNetStopRemoteUpgrade(ZQNET_HANDLE *upgrade);

ZQNET_HANDLE ZQNetStartP2PTunnel(const ZQNET_P2P_TUNNEL_REQUEST *request);
int ZQNetStopP2PTunnel(ZQNET_HANDLE *tunnel);
ZQNET_HANDLE ZQNetStartHttpClient(const ZQNET_HTTP_CLIENT_REQUEST *request);
int ZQNetStopHttpClient(ZQNET_HANDLE *client);

ZQNET_HANDLE ZQNetStartAlarmRequestInfo(ZQNET_HANDLE connection, const ZQNET_ALARM_INFO_REQUEST *request);
int ZQNetStopAlarmRequestInfo(ZQNET_HANDLE *report);
ZQNET_HANDLE ZQNetStartAlarmParamInfo(ZQNET_HANDLE connection, const ZQNET_ALARM_INFO_REQUEST *request);
int ZQNetSendAlarmParamJson(ZQNET_HANDLE param, const ZQNET_ALARM_PARAM_SEND *send);
int ZQNetStopAlarmParamInfo(ZQNET_HANDLE *param);

// Non-zero when the device took the snapshot and the picture file was written.
int ZQNetCapture(ZQNET_HANDLE connection, const ZQNET_CAPTURE_REQUEST *request);
// 1 done, 2 refused by the device, 0 failed.
int ZQNetPTZControl(ZQNET_HANDLE connection, int operation, const ZQNET_PTZ_REQUEST *request);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(ZQNET_TIME) == 8, "time record");
static_assert(sizeof(ZQNET_P2P_SERVER_INFO) == 528, "P2P server record");
static_assert(sizeof(ZQNET_CONNECT_REQUEST) == 392, "connection request");
static_assert(sizeof(ZQNET_HTTP_DEVICE_INFO) == 1512, "HTTP device information");
static_assert(sizeof(ZQNET_SIMPLE_CMD) == 24, "simple command");
static_assert(sizeof(ZQNET_TEMP_PARAM_REQUEST) == 64, "temporary parameter request");
static_assert(sizeof(ZQNET_PARAM_JSON_REQUEST) == 296, "JSON query request");
static_assert(sizeof(ZQNET_SET_PARAM_JSON_REQUEST) == 288, "JSON set request");
static_assert(sizeof(ZQNET_SEARCH_PARAM) == 24, "search parameters");
static_assert(sizeof(ZQNET_SEARCH_P2P_PARAM) == 408, "point-to-point search parameters");
static_assert(sizeof(ZQNET_NEW_DEV_INFO) == 744, "network change request");
static_assert(sizeof(ZQNET_PREVIEW_REQUEST) == 320, "preview request");
static_assert(sizeof(ZQNET_RECORD_PLAY_REQUEST) == 368, "playback request");
static_assert(sizeof(ZQNET_QUERY_DAY_REQUEST) == 392, "search by day request");
static_assert(sizeof(ZQNET_QUERY_MONTH_REQUEST) == 416, "search by month request");
static_assert(sizeof(ZQNET_RECORD_V3) == 56 && sizeof(ZQNET_RECORD_V4) == 76 && sizeof(ZQNET_RECORD_V5) == 84,
              "record formats");
static_assert(sizeof(ZQNET_DOWNLOAD_FILE_REQUEST) == 328, "download by file request");
static_assert(sizeof(ZQNET_DOWNLOAD_TIME_REQUEST) == 592, "download by time request");
static_assert(sizeof(ZQNET_TALK_REQUEST) == 80, "talk request");
static_assert(sizeof(ZQNET_UPGRADE_REQUEST) == 104, "upgrade request");
static_assert(sizeof(ZQNET_P2P_TUNNEL_REQUEST) == 296, "tunnel request");
static_assert(sizeof(ZQNET_HTTP_CLIENT_REQUEST) == 296, "HTTP client request");
static_assert(sizeof(ZQNET_ALARM_INFO_REQUEST) == 280, "AI start record");
static_assert(sizeof(ZQNET_ALARM_PARAM_SEND) == 272, "AI parameter send record");
static_assert(sizeof(ZQNET_PTZ_REQUEST) == 44, "PTZ record");
static_assert(sizeof(ZQNET_CAPTURE_REQUEST) == 288, "snapshot record");
#endif
