#include "human_face_alarm_report.h"

#include "wrapper_face_report.h"
#include "wrapper_json.h"

namespace {

constexpr int kFaceSnapshot = 0;
// The report types of the two documents a face snapshot report becomes.
constexpr int kFaceDocument = 1;
constexpr int kObjectDocument = 2;

bool passedOn(int reportType) { return reportType == 1 || reportType == 2 || reportType == 6 || reportType == 7; }

}  // namespace

human_face_alarm_report::human_face_alarm_report(wrapper_device *device)
    : wrapper_face_session(device, kind_human_face_alarm_report, "human_face_alarm_report")
{
}

human_face_alarm_report::~human_face_alarm_report() { human_face_alarm_report::stop(); }

int human_face_alarm_report::start(const sdkwrapper_face_request &request)
{
    return start_channel(ZQNetStartAlarmRequestInfo, reinterpret_cast<void *>(reportCallback), request);
}

int human_face_alarm_report::stop() { return stop_channel(ZQNetStopAlarmRequestInfo); }

void human_face_alarm_report::deliver(const unsigned char *data, size_t length, int reportType, int version)
{
    Json::Value header;
    header["report type"] = reportType;
    header["version"] = version;
    const std::string headerText = wrapper_json::styled(header);
    report_call([&] {
        if (auto callback = reinterpret_cast<sdkwrapper_face_report_callback>(m_dataCallback))
            callback(data, unsigned(length), headerText.c_str(), m_user);
    });
}

int human_face_alarm_report::reportCallback(const unsigned char *data, unsigned int length,
                                            const unsigned char *header, void *user)
{
    auto *self = static_cast<human_face_alarm_report *>(user);
    if (!self->m_running.load() || !self->m_dataCallback || !data || !length || !header)
        return 0;
    const int reportType = header[0];
    if (passedOn(reportType)) {
        self->deliver(data, length, reportType, header[1]);
        return 0;
    }
    if (reportType != kFaceSnapshot)
        return 0;
    wrapper_face_report report;
    if (!report.parse(data, length))
        return 0;
    if (!report.faces().empty()) {
        const std::string text = wrapper_json::styled(report.face_document());
        self->deliver(reinterpret_cast<const unsigned char *>(text.data()), text.size(), kFaceDocument,
                      report.version());
    }
    if (!report.objects().empty()) {
        const std::string text = wrapper_json::styled(report.object_document());
        self->deliver(reinterpret_cast<const unsigned char *>(text.data()), text.size(), kObjectDocument,
                      report.version());
    }
    return 0;
}
