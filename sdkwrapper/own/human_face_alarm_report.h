#pragma once

#include "wrapper_face_session.h"

// The AI report subscription of a device: face snapshot reports (type 0) read into {"FaceInfo": [...]} and
// {"SnapedObjInfo": [...]} with their pictures in base64; report types 1, 2, 6 and 7 passed on as they came with a
// small header; other types dropped. At most one per device.
class human_face_alarm_report : public wrapper_face_session
{
public:
    explicit human_face_alarm_report(wrapper_device *device);
    ~human_face_alarm_report() override;

    int start(const sdkwrapper_face_request &request);
    int stop() override;

    static int reportCallback(const unsigned char *data, unsigned int length, const unsigned char *header, void *user);

private:
    void deliver(const unsigned char *data, size_t length, int reportType, int version);
};
