// Draws the kit's theme pictures: each picture is our own small SVG, written per theme and rendered to
// PNG at its 96-dpi size; the loading animation is written as a GIF. Also writes zqthemes.qrc.
//
// Build the target zqthemepictures (it is not part of the default build) and run it from the source tree:
//   build/dev/bin/zqthemepictures resources/themes
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtMath>

#include <cmath>
#include <tuple>
#include <cstdio>
#include <functional>
#include <tuple>
#include <map>
#include <vector>

namespace {

struct Palette
{
    QString icon;      // plain glyphs
    QString theme;     // theme blue
    QString themeDark; // pressed
    QString disabled;  // disabled glyphs
    QString border;    // check box and radio borders
    QString fill;      // input background
    QString muted;     // large placeholder pictures
    QString mutedBack;
};

const Palette kLight{"#666666", "#438dec", "#0f4cb2", "#c4c8cd", "#b1b6bb", "#ffffff", "#c9cdd2", "#eef0f3"};
const Palette kDark{"#a8a8a8", "#438dec", "#0f4cb2", "#555555", "#686868", "#303030", "#5a5a5a", "#262626"};

QString svg(int w, int h, const QString &body)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
                          "%3</svg>\n")
        .arg(w)
        .arg(h)
        .arg(body);
}

// Four frames side by side: normal, hovered, pressed, disabled.
QString sprite(const Palette &p, const std::function<QString(const QString &, int)> &glyph)
{
    const QStringList colours{p.icon, p.theme, p.themeDark, p.disabled};
    QString body;
    for (int i = 0; i < 4; ++i)
        body += glyph(colours.at(i), i * 24);
    return svg(96, 24, body);
}

QString cross(const QString &c, int x, int size, double width)
{
    const double a = size * 0.3, b = size * 0.7;
    return QStringLiteral("<path d=\"M%1 %2 L%3 %4 M%3 %2 L%1 %4\" stroke=\"%5\" stroke-width=\"%6\" "
                          "stroke-linecap=\"round\" fill=\"none\"/>")
        .arg(x + a)
        .arg(a)
        .arg(x + b)
        .arg(b)
        .arg(c)
        .arg(width);
}

QString checkBox(const Palette &p, int state, bool enabled)
{
    const QString accent = enabled ? p.theme : p.disabled;
    const QString frame = enabled ? p.border : p.disabled;
    if (state == 0)
        return svg(20, 20, QStringLiteral("<rect x=\"2.5\" y=\"2.5\" width=\"15\" height=\"15\" rx=\"2.5\" fill=\"%1\" "
                                          "stroke=\"%2\" stroke-width=\"1.2\"/>")
                               .arg(p.fill, frame));
    QString body = QStringLiteral("<rect x=\"2\" y=\"2\" width=\"16\" height=\"16\" rx=\"3\" fill=\"%1\"/>").arg(accent);
    if (state == 2)
        body += QStringLiteral("<path d=\"M5.5 10.2 L8.6 13.2 L14.6 6.8\" stroke=\"#ffffff\" stroke-width=\"2\" "
                               "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>");
    else
        body += QStringLiteral("<rect x=\"5.5\" y=\"9\" width=\"9\" height=\"2\" rx=\"1\" fill=\"#ffffff\"/>");
    return svg(20, 20, body);
}

QString chevron(int size, const QString &c, const QString &d, double width)
{
    return svg(size, size, QStringLiteral("<path d=\"%1\" stroke=\"%2\" stroke-width=\"%3\" fill=\"none\" "
                                          "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>")
                               .arg(d, c)
                               .arg(width));
}

QString triangle(const QString &c, const QString &points)
{
    return svg(16, 16, QStringLiteral("<polygon points=\"%1\" fill=\"%2\"/>").arg(points, c));
}


// A stroked 24x24 glyph at x, for the title bar's buttons and page tabs.
QString glyph(const QString &c, int x, const QString &d)
{
    return QStringLiteral("<g transform=\"translate(%1 0)\"><path d=\"%2\" stroke=\"%3\" stroke-width=\"1.6\" "
                          "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></g>")
        .arg(x)
        .arg(d, c);
}

// The title bar's buttons (four-state sprites) and the page tabs' icons (plain and "_on").
void titleBarPictures(const Palette &p, std::map<QString, QString> &out)
{
    const QList<QPair<const char *, const char *>> buttons{
        {"home/Header/max", "M6 6 H18 V18 H6 Z"},
        {"home/Header/restore", "M8 9 H16 V17 H8 Z M10 9 V7 H18 V15 H16"},
        {"home/Header/DownloadList", "M12 5 V15 M8 11 L12 15 L16 11 M6 19 H18"},
        {"home/Header/userSwitch", "M12 12 A3.5 3.5 0 1 0 12 5 A3.5 3.5 0 1 0 12 12 M5.5 19 C6.5 14.5 17.5 14.5 18.5 19"},
        {"home/Header/tab_dropdown", "M7 10 L12 15 L17 10"},
        {"home/Header/TabAdd", "M12 6 V18 M6 12 H18"},
        {"home/Header/TabEdit", "M6 18 L7 14 L15 6 L18 9 L10 17 Z"},
        {"home/Header/TabClose", "M8 8 L16 16 M16 8 L8 16"},
        {"home/Header/lock", "M7 11 H17 V19 H7 Z M9 11 V8 A3 3 0 0 1 15 8 V11"},
        {"home/Header/about", "M12 11 V17 M12 7.5 V8 M12 3.5 A8.5 8.5 0 1 0 12.01 3.5"},
        {"home/Header/user", "M12 12 A3.5 3.5 0 1 0 12 5 A3.5 3.5 0 1 0 12 12 M5.5 19 C6.5 14.5 17.5 14.5 18.5 19"},
        {"home/Header/shutdown", "M12 4 V12 M8 7 A7 7 0 1 0 16 7"},
        {"home/Header/pureCloud", "M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17"},
    };
    for (const auto &b : buttons) {
        const QString d = QLatin1String(b.second);
        out[QLatin1String(b.first)] = sprite(p, [d](const QString &c, int x) { return glyph(c, x, d); });
    }
    // The cloud button is a tool button: one picture, not a sprite.
    const QString cloud = QStringLiteral("M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17");
    out["Equipmentmanagement/cloud_not"] = svg(24, 24, glyph(p.icon, 0, cloud + QStringLiteral(" M5 5 L19 19")));
    out["Equipmentmanagement/cloud_on"] = svg(24, 24, glyph(p.theme, 0, cloud + QStringLiteral(" M10 14 L12 16 L15 12")));
    const QList<QPair<const char *, const char *>> tabs{
        {"HomeTab", "M5 12 L12 5 L19 12 M7 10 V19 H17 V10"},
        {"MainViewTab", "M4 7 H15 V17 H4 Z M15 11 L20 8 V16 L15 13"},
        {"RemotePBTab", "M12 4 A8 8 0 1 0 12.01 4 M10 9 V15 L15 12 Z"},
        {"LocalPBTab", "M4 6 H20 V18 H4 Z M10 9 V15 L15 12 Z"},
        {"LogTab", "M6 4 H15 L18 7 V20 H6 Z M9 10 H15 M9 13 H15 M9 16 H13"},
        {"FileTab", "M4 7 H10 L12 9 H20 V18 H4 Z"},
        {"HumanTab", "M12 12 A3.5 3.5 0 1 0 12 5 A3.5 3.5 0 1 0 12 12 M5.5 19 C6.5 14.5 17.5 14.5 18.5 19"},
        {"DeviceTab", "M4 6 H20 V15 H4 Z M9 19 H15 M12 15 V19"},
        {"AlarmConfigTab", "M7 16 V11 A5 5 0 0 1 17 11 V16 Z M5 16 H19 M11 19 H13"},
        {"CruiseTab", "M5 18 C9 6 15 18 19 6 M17 6 H19 V8"},
        {"AccountTab", "M9 11 A3 3 0 1 0 9 5 A3 3 0 1 0 9 11 M3.5 18 C4.5 13.5 13.5 13.5 14.5 18 M16 8 H21 M18.5 5.5 V10.5"},
        {"RecordTab", "M12 4 A8 8 0 1 0 12.01 4 M12 9 A3 3 0 1 0 12.01 9"},
        {"SystemTab", "M12 9 A3 3 0 1 0 12.01 9 M12 3 V6 M12 18 V21 M3 12 H6 M18 12 H21 M5.6 5.6 L7.8 7.8 M16.2 16.2 L18.4 18.4 M5.6 18.4 L7.8 16.2 M16.2 7.8 L18.4 5.6"},
        {"IntelligentTab", "M10.5 4 A6.5 6.5 0 1 0 10.51 4 M15 15 L20 20"},
        {"MapTab", "M4 6 L9 4 L15 6 L20 4 V18 L15 20 L9 18 L4 20 Z M9 4 V18 M15 6 V20"},
        {"CarTab", "M4 15 V11 L7 6 H17 L20 11 V15 Z M7 18 V15 M17 18 V15 M4 11 H20"},
        {"accessTab", "M6 4 H18 V20 H6 Z M14 12 V13"},
        {"AI_Search", "M10.5 4 A6.5 6.5 0 1 0 10.51 4 M15 15 L20 20 M8 10.5 H13"},
        {"Attendance", "M5 6 H19 V19 H5 Z M5 10 H19 M9 4 V8 M15 4 V8 M9 14 L11 16 L15 12"},
        {"Repeat_Visitors", "M9 11 A3 3 0 1 0 9 5 A3 3 0 1 0 9 11 M3.5 18 C4.5 13.5 13.5 13.5 14.5 18 M16 5 A6 6 0 0 1 16 17"},
        {"FaceTab", "M4 8 V4 H8 M16 4 H20 V8 M20 16 V20 H16 M8 20 H4 V16 M12 13 A3 3 0 1 0 12.01 7"},
        {"SceneTab", "M4 18 L9 11 L13 15 L16 12 L20 18 Z M16 6 A1.5 1.5 0 1 0 16.01 6"},
        {"TopologyTab", "M12 4 V9 M12 9 L6 15 M12 9 L18 15 M10 4 H14 M4 15 H8 V19 H4 Z M16 15 H20 V19 H16 Z"},
        {"MapViewTab", "M12 20 C7 14 6 11 6 9 A6 6 0 0 1 18 9 C18 11 17 14 12 20 M12 7 A2 2 0 1 0 12.01 7"},
        {"AlarmTab", "M7 16 V11 A5 5 0 0 1 17 11 V16 Z M5 16 H19 M11 19 H13"},
        {"CloudAlarmTab", "M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17 M12 11 V13"},
    };
    for (const auto &t : tabs) {
        const QString name = QStringLiteral("home/Header/%1").arg(QLatin1String(t.first));
        out[name] = svg(24, 24, glyph(p.icon, 0, QLatin1String(t.second)));
        out[name + QStringLiteral("_on")] = svg(24, 24, glyph(p.theme, 0, QLatin1String(t.second)));
    }
}

// The device table's state icons and row buttons.
void deviceTablePictures(const Palette &p, std::map<QString, QString> &out)
{
    const QString green = QStringLiteral("#42c515"), red = QStringLiteral("#e84a4a");
    const QList<std::tuple<const char *, QString, const char *>> icons{
        {"Online", green, "M12 4 A8 8 0 1 0 12.01 4 M8 12 L11 15 L16 9"},
        {"Offline", p.icon, "M12 4 A8 8 0 1 0 12.01 4 M9 9 L15 15 M15 9 L9 15"},
        {"Block", red, "M12 4 A8 8 0 1 0 12.01 4 M6.5 6.5 L17.5 17.5"},
        {"FirstLogin", p.theme, "M12 4 A8 8 0 1 0 12.01 4 M12 8 V13 M12 16 V16.5"},
        {"DoubleAuthen", p.theme, "M8 11 V8 A4 4 0 0 1 16 8 V11 M6 11 H18 V20 H6 Z M12 14 V17"},
        {"FourEyeAuth", p.theme, "M3 12 C6 7 10 7 12 12 C14 7 18 7 21 12 M7 12 A1.5 1.5 0 1 0 7.01 12 M17 12 A1.5 1.5 0 1 0 17.01 12"},
        {"Upgrade", p.icon, "M12 19 V6 M7 11 L12 6 L17 11 M6 20 H18"},
        {"Upgrade_on", p.theme, "M12 19 V6 M7 11 L12 6 L17 11 M6 20 H18"},
        {"UpdateSuccess", green, "M12 4 A8 8 0 1 0 12.01 4 M8 12 L11 15 L16 9"},
        {"UpdateFail", red, "M12 4 A8 8 0 1 0 12.01 4 M9 9 L15 15 M15 9 L9 15"},
        {"logindev", p.icon, "M10 5 H18 V19 H10 M4 12 H14 M11 9 L14 12 L11 15"},
        {"logoutdev", p.icon, "M14 5 H6 V19 H14 M10 12 H20 M17 9 L20 12 L17 15"},
        {"QRsmall", p.icon, "M4 4 H10 V10 H4 Z M14 4 H20 V10 H14 Z M4 14 H10 V20 H4 Z M14 14 H16 M18 14 H20 V16 M14 18 V20 H17 M20 19 V20"},
        {"QRsmall_hover", p.theme, "M4 4 H10 V10 H4 Z M14 4 H20 V10 H14 Z M4 14 H10 V20 H4 Z M14 14 H16 M18 14 H20 V16 M14 18 V20 H17 M20 19 V20"},
        {"Setting", p.icon, "M12 9 A3 3 0 1 0 12.01 9 M12 3 V6 M12 18 V21 M3 12 H6 M18 12 H21 M5.6 5.6 L7.8 7.8 M16.2 16.2 L18.4 18.4 M5.6 18.4 L7.8 16.2 M16.2 7.8 L18.4 5.6"},
        {"paraExport", p.icon, "M6 4 H14 L18 8 V20 H6 Z M12 17 V10 M9 13 L12 10 L15 13"},
        {"paraImport", p.icon, "M6 4 H14 L18 8 V20 H6 Z M12 10 V17 M9 14 L12 17 L15 14"},
        {"Key", p.icon, "M8 15 A3.5 3.5 0 1 0 8.01 15 M10.5 12.5 L19 4 M16 7 L18 9 M14 9 L16 11"},
        {"addcloud", p.icon, "M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17 M12 11 V15 M10 13 H14"},
        {"BatchUpgrade", p.icon, "M9 18 V8 M5 12 L9 8 L13 12 M15 18 V8 M11 12 L15 8 L19 12 M4 20 H20"},
        {"batchlogin", p.icon, "M10 5 H18 V19 H10 M3 10 H12 M9 7 L12 10 L9 13 M3 15 H12 M9 12.5 L12 15"},
        {"batchlogout", p.icon, "M14 5 H6 V19 H14 M10 10 H20 M17 7 L20 10 L17 13 M10 15 H20 M17 12.5 L20 15"},
        {"Export", p.icon, "M5 14 V19 H19 V14 M12 15 V4 M8 8 L12 4 L16 8"},
        {"Import", p.icon, "M5 14 V19 H19 V14 M12 4 V15 M8 11 L12 15 L16 11"},
        {"cloud_nosupport", p.icon, "M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17 M10 14 H14"},
        {"cloud_fail", red, "M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17 M10.5 12 L13.5 15 M13.5 12 L10.5 15"},
        {"cloud_loading", p.theme, "M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17 M9.5 14 H10 M12 14 H12.5 M14.5 14 H15"},
        {"cloud_recorded", green, "M7 17 H17 A3.5 3.5 0 0 0 16 10 A5 5 0 0 0 7 11 A3 3 0 0 0 7 17 M10 14 L12 16 L15 12"},
    };
    for (const auto &i : icons)
        out[QStringLiteral("Equipmentmanagement/%1").arg(QLatin1String(std::get<0>(i)))] =
            svg(24, 24, glyph(std::get<1>(i), 0, QLatin1String(std::get<2>(i))));
    out["faceID/updateGroup"] = svg(24, 24, glyph(p.icon, 0, QStringLiteral("M18 8 A7 7 0 1 0 19 13 M18 4 V8 H14")));
    // The found-device row's activate button, a four-state sprite like its edit button.
    const QString activate = QStringLiteral("M12 3 L19 6 V11 C19 15.5 16 19 12 21 C8 19 5 15.5 5 11 V6 Z M9 12 L11 14 L15 10");
    out["Equipmentmanagement/initialization"] = sprite(p, [&](const QString &c, int x) { return glyph(c, x, activate); });
}

// The video control bar's "more" button and the preset table's row buttons: four-state sprites.
void controlBarPictures(const Palette &p, std::map<QString, QString> &out)
{
    const QList<std::pair<const char *, const char *>> icons{
        {"more", "M6 12 H6.5 M11.75 12 H12.25 M17.5 12 H18"},
        {"preset_add", "M12 5 V19 M5 12 H19"},
        {"preset_delete", "M6 7 H18 M9 7 V5 H15 V7 M8 7 L9 19 H15 L16 7"},
        {"preset_call", "M8 5 L18 12 L8 19 Z"},
        {"action_forward", "M5 12 H18 M13 7 L18 12 L13 17"},
        {"CruisePlay", "M8 5 L18 12 L8 19 Z M4 5 V19"},
        {"stop", "M7 7 H17 V17 H7 Z"},
        {"ptzplay", "M8 5 L18 12 L8 19 Z"},
        {"ptzstop", "M7 7 H17 V17 H7 Z"},
        {"3dpostion", "M4 4 H10 M4 4 V10 M20 20 H14 M20 20 V14 M9 12 H15 M12 9 V15"},
        {"autofocus", "M4 8 V4 H8 M16 4 H20 V8 M20 16 V20 H16 M8 20 H4 V16 M9 12 H15"},
        {"reset", "M18 12 A6 6 0 1 1 15 6.8 M15 3 V7 H19"},
        {"watchmode", "M3 12 C6 7 18 7 21 12 C18 17 6 17 3 12 Z M10 12 H14"},
        {"lensreset", "M6 12 A6 6 0 1 0 12 6 M12 3 V9 M9 12 H15"},
        {"humantrace", "M12 4 V8 M8 10 H16 M12 10 V15 L9 20 M12 15 L15 20"},
    };
    for (const auto &i : icons) {
        const QString d = QLatin1String(i.second);
        out[QStringLiteral("preview/%1").arg(QLatin1String(i.first))] =
            sprite(p, [&](const QString &c, int x) { return glyph(c, x, d); });
    }
    // The bar's own buttons lie on a dark translucent strip over the video in both themes: their glyphs start white.
    const Palette onDark{"#ffffff", p.theme, p.themeDark, "#8a8f96", p.border, p.fill, p.muted, p.mutedBack};
    const QString camera = QStringLiteral("M3 7 H15 V17 H3 Z M15 10.5 L21 7.5 V16.5 L15 13.5");
    const QList<std::pair<const char *, QString>> barIcons{
        {"preview/CtrBar_snap", QStringLiteral("M3 8 H7.5 L9.5 5 H14.5 L16.5 8 H21 V19 H3 Z M15 13 A3 3 0 1 1 9 13 "
                                               "A3 3 0 1 1 15 13")},
        {"playback/Controlbar_record", camera},
        // The record button's look before its first recording state is known.
        {"preview/CtrBar_record", camera},
        {"preview/CtrBar_zoom", QStringLiteral("M10.5 4.5 A6 6 0 1 0 10.51 4.5 M15 15 L20 20 M8 10.5 H13 M10.5 8 V13")},
        {"preview/CtrBar_talk", QStringLiteral("M9 6 A3 3 0 0 1 15 6 V11 A3 3 0 0 1 9 11 Z M6 11 A6 6 0 0 0 18 11 "
                                               "M12 17 V20 M9 20 H15")},
        {"preview/CtrBar_ipspeaker_talk", QStringLiteral("M4 9 H8 L13 5 V19 L8 15 H4 Z M16 9.5 A3.5 3.5 0 0 1 16 14.5 "
                                                         "M18.5 7 A7 7 0 0 1 18.5 17")},
        {"preview/devCtrBar_talk", QStringLiteral("M4 5 H20 V15 H11 L7 19 V15 H4 Z M8 10 H8.5 M11.75 10 H12.25 "
                                                  "M15.5 10 H16")},
        {"preview/CtrBar_color", QStringLiteral("M5 7 H19 M5 12 H19 M5 17 H19 M9 5 V9 M15 10 V14 M11 15 V19")},
        {"preview/CtrBar_fisheye", QStringLiteral("M12 4 A8 8 0 1 0 12.01 4 M12 9 A3 3 0 1 0 12.01 9")},
        {"preview/fastplayback", QStringLiteral("M5.5 14 A7 7 0 1 0 7 7.5 M4 4 V8.5 H8.5 M12 8.5 V12.5 L15 14.5")},
        {"playback/CustomAddTag", QStringLiteral("M4 4 H11 L20 13 L13 20 L4 11 Z M8 8 H8.5")},
        {"preview/CtrBar_ptz", QStringLiteral("M12 3 L9.5 6 H14.5 Z M12 21 L9.5 18 H14.5 Z M3 12 L6 9.5 V14.5 Z "
                                              "M21 12 L18 9.5 V14.5 Z M12 9.5 A2.5 2.5 0 1 0 12.01 9.5")},
        {"preview/CtrBar_3dpostion", QStringLiteral("M4 4 H10 M4 4 V10 M20 20 H14 M20 20 V14 M9 12 H15 M12 9 V15")},
        {"preview/RegionFocus", QStringLiteral("M4 8 V4 H8 M16 4 H20 V8 M20 16 V20 H16 M8 20 H4 V16 M9 9 H15 V15 H9 Z")},
        {"preview/montage", QStringLiteral("M3 6 H13 V16 H3 Z M11 8 H21 V18 H11 Z")},
    };
    for (const auto &i : barIcons) {
        const QString d = i.second;
        out[QLatin1String(i.first)] = sprite(onDark, [&](const QString &c, int x) { return glyph(c, x, d); });
    }
    // Recording: the camera with a red dot.
    out["playback/Controlbar_recording"] = sprite(onDark, [&](const QString &c, int x) {
        return glyph(c, x, camera) + QStringLiteral("<circle cx=\"%1\" cy=\"12\" r=\"2.5\" fill=\"#e5484d\"/>").arg(x + 9);
    });
}

// The home page's tiles and counts and the alarm bar's buttons.
void homePictures(const Palette &p, std::map<QString, QString> &out)
{
    // A page tile: white strokes on a rounded theme-coloured square.
    auto tile = [&](const QString &glyph) {
        return svg(72, 72, QStringLiteral("<rect x=\"6\" y=\"6\" width=\"60\" height=\"60\" rx=\"16\" fill=\"%1\"/>"
                                          "<g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3.5\" "
                                          "stroke-linecap=\"round\" stroke-linejoin=\"round\">%2</g>")
                               .arg(p.theme, glyph));
    };
    const QString white = QStringLiteral("#ffffff");
    auto dot = [&](double x, double y, double r) {
        return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" stroke=\"none\"/>").arg(x).arg(y).arg(r).arg(white);
    };
    out["home/controlPanel/01_MainView"] =
        tile(QStringLiteral("<rect x=\"17\" y=\"20\" width=\"38\" height=\"26\" rx=\"3\"/><path d=\"M36 46 V52 M27 53 "
                            "H45\"/><path d=\"M32 27 L42 33 L32 39 Z\" fill=\"#ffffff\"/>"));
    out["home/controlPanel/02_RemotePB"] =
        tile(QStringLiteral("<path d=\"M21 36 A15 15 0 1 0 26 25\"/><path d=\"M21 20 V27 H28\"/><path d=\"M36 28 V37 "
                            "L42 41\"/>"));
    out["home/controlPanel/04_Log"] =
        tile(QStringLiteral("<rect x=\"22\" y=\"16\" width=\"28\" height=\"40\" rx=\"3\"/><path d=\"M29 27 H43 M29 35 "
                            "H43 M29 43 H37\"/>"));
    out["home/controlPanel/07_Device"] =
        tile(QStringLiteral("<rect x=\"15\" y=\"25\" width=\"42\" height=\"22\" rx=\"3\"/><path d=\"M23 41 H35\"/>") +
             dot(47, 36, 2.5) + dot(40, 36, 2.5));
    out["home/controlPanel/08_AlarmConfig"] =
        tile(QStringLiteral("<path d=\"M24 47 V34 Q24 21 36 21 Q48 21 48 34 V47 Z M20 47 H52\"/><path d=\"M32 52 Q36 "
                            "56 40 52\"/>"));
    out["home/controlPanel/09_Cruise"] =
        tile(QStringLiteral("<path d=\"M20 48 Q20 36 32 36 H40 Q52 36 52 24\"/><path d=\"M47 22 L52 24 L54 19\"/>") +
             dot(20, 48, 3.5));
    out["home/controlPanel/10_Account"] =
        tile(QStringLiteral("<circle cx=\"36\" cy=\"28\" r=\"8\"/><path d=\"M21 53 Q21 40 36 40 Q51 40 51 53\"/>"));
    out["home/controlPanel/11_Record"] = tile(QStringLiteral("<circle cx=\"36\" cy=\"36\" r=\"16\"/>") + dot(36, 36, 7));
    out["home/controlPanel/12_Config"] =
        tile(QStringLiteral("<path d=\"M20 25 H52 M20 36 H52 M20 47 H52\"/><circle cx=\"29\" cy=\"25\" r=\"3.5\" "
                            "fill=\"%1\"/><circle cx=\"44\" cy=\"36\" r=\"3.5\" fill=\"%1\"/><circle cx=\"33\" "
                            "cy=\"47\" r=\"3.5\" fill=\"%1\"/>")
                 .arg(p.theme));
    out["home/controlPanel/14_Map"] =
        tile(QStringLiteral("<path d=\"M17 24 L29 19 L43 25 L55 20 V48 L43 53 L29 47 L17 52 Z M29 19 V47 M43 25 "
                            "V53\"/>"));
    out["home/controlPanel/15_Car"] =
        tile(QStringLiteral("<path d=\"M18 44 V36 L24 25 H48 L54 36 V44 Z M18 36 H54\"/>") + dot(27, 44, 4) +
             dot(45, 44, 4));
    out["home/controlPanel/16_AISearch"] =
        tile(QStringLiteral("<path d=\"M18 27 V19 H26 M46 19 H54 V27 M54 45 V53 H46 M26 53 H18 V45\"/><circle "
                            "cx=\"36\" cy=\"33\" r=\"7\"/><path d=\"M25 48 Q36 38 47 48\"/>"));
    out["home/controlPanel/17_Attendance"] =
        tile(QStringLiteral("<rect x=\"18\" y=\"21\" width=\"36\" height=\"32\" rx=\"3\"/><path d=\"M18 30 H54 M27 17 "
                            "V24 M45 17 V24\"/><path d=\"M28 42 L34 47 L44 37\"/>"));
    out["home/controlPanel/18_Access"] =
        tile(QStringLiteral("<path d=\"M24 55 V17 H48 V55 M18 55 H54\"/>") + dot(42, 37, 2.8));
    out["home/controlPanel/19_AI_Search"] =
        tile(QStringLiteral("<circle cx=\"33\" cy=\"33\" r=\"12\"/><path d=\"M42 42 L53 53\"/><path d=\"M29 37 L33 "
                            "28 L37 37 M30.5 34 H35.5\" stroke-width=\"2.2\"/>"));
    out["home/controlPanel/21_Scene"] =
        tile(QStringLiteral("<path d=\"M18 53 H54\"/><path d=\"M24 53 V39 M33 53 V27 M42 53 V33 M51 53 V21\" "
                            "stroke-width=\"5\"/>"));
    out["home/controlPanel/22_Topology"] =
        tile(QStringLiteral("<rect x=\"29\" y=\"15\" width=\"14\" height=\"11\" rx=\"2\"/><rect x=\"14\" y=\"46\" "
                            "width=\"14\" height=\"11\" rx=\"2\"/><rect x=\"44\" y=\"46\" width=\"14\" height=\"11\" "
                            "rx=\"2\"/><path d=\"M36 26 V36 M21 46 V36 H51 V46\"/>"));
    out["home/controlPanel/23_MapView"] =
        tile(QStringLiteral("<path d=\"M36 55 Q21 39 21 31 A15 15 0 0 1 51 31 Q51 39 36 55 Z\"/><circle cx=\"36\" "
                            "cy=\"31\" r=\"5\"/>"));
    out["home/controlPanel/24_CloudAlarm"] =
        tile(QStringLiteral("<path d=\"M25 48 Q16 48 16 40 Q16 32 25 32 Q27 21 38 21 Q48 21 50 30 Q57 31 57 39 Q57 "
                            "48 48 48 Z\"/><path d=\"M36 30 V38\"/>") +
             dot(36, 43, 2.2));
    out["home/controlPanel/Player"] =
        tile(QStringLiteral("<circle cx=\"36\" cy=\"36\" r=\"17\"/><path d=\"M31 27 L44 36 L31 45 Z\" "
                            "fill=\"#ffffff\"/>"));
    out["home/controlPanel/Help"] =
        tile(QStringLiteral("<circle cx=\"36\" cy=\"36\" r=\"17\"/><path d=\"M30 31 Q30 24 36 24 Q42 24 42 30 Q42 34 "
                            "36 36 V40\"/>") +
             dot(36, 46, 2.3));
    out["home/controlPanel/dev"] =
        svg(20, 20, QStringLiteral("<rect x=\"2\" y=\"6\" width=\"16\" height=\"9\" rx=\"1.5\" fill=\"none\" "
                                   "stroke=\"%1\" stroke-width=\"1.6\"/><circle cx=\"14\" cy=\"10.5\" r=\"1.2\" "
                                   "fill=\"%1\"/><path d=\"M5 10.5 H10\" stroke=\"%1\" stroke-width=\"1.6\" "
                                   "stroke-linecap=\"round\"/>")
                        .arg(p.theme));
    out["home/controlPanel/channel"] =
        svg(20, 20, QStringLiteral("<rect x=\"2\" y=\"6\" width=\"11\" height=\"8\" rx=\"1.5\" fill=\"none\" "
                                   "stroke=\"%1\" stroke-width=\"1.6\"/><path d=\"M13 9 L18 6.5 V13.5 L13 11 Z\" "
                                   "fill=\"%1\"/>")
                        .arg(p.theme));
    out["home/Header/cloud_on"] =
        svg(24, 24, QStringLiteral("<path d=\"M7 18 Q2.5 18 2.5 14 Q2.5 10.2 6.5 10 Q7.5 5 12.5 5 Q17 5 18 9.5 Q21.5 "
                                   "10 21.5 13.8 Q21.5 18 17.5 18 Z\" fill=\"%1\"/>")
                        .arg(p.theme));

    // Alarm bar: grey when off, theme blue when on, red while an urgent alarm flashes.
    const QString red = QStringLiteral("#ff2323");
    auto bin = [&](const QString &c) {
        return svg(20, 20, QStringLiteral("<path d=\"M4 6 H16 M8 6 V4 H12 V6 M5.5 6 L6.5 17 H13.5 L14.5 6 M8.5 9 V14 "
                                          "M11.5 9 V14\" fill=\"none\" stroke=\"%1\" stroke-width=\"1.5\" "
                                          "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>")
                               .arg(c));
    };
    auto speakerIcon = [&](const QString &c, bool on) {
        QString body = QStringLiteral("<path d=\"M3 8 H6 L10 4.5 V15.5 L6 12 H3 Z\" fill=\"%1\"/>").arg(c);
        body += on ? QStringLiteral("<path d=\"M13 7.5 Q14.8 10 13 12.5 M15.5 5.5 Q18.8 10 15.5 14.5\" fill=\"none\" "
                                    "stroke=\"%1\" stroke-width=\"1.5\" stroke-linecap=\"round\"/>")
                         .arg(c)
                   : QStringLiteral("<path d=\"M13 7.5 L18 12.5 M18 7.5 L13 12.5\" stroke=\"%1\" stroke-width=\"1.5\" "
                                    "stroke-linecap=\"round\"/>")
                         .arg(c);
        return svg(20, 20, body);
    };
    auto popup = [&](const QString &c, bool on) {
        QString body = QStringLiteral("<rect x=\"2.5\" y=\"3.5\" width=\"15\" height=\"11\" rx=\"1.5\" fill=\"none\" "
                                      "stroke=\"%1\" stroke-width=\"1.5\"/><path d=\"M7 17 H13\" stroke=\"%1\" "
                                      "stroke-width=\"1.5\" stroke-linecap=\"round\"/>")
                           .arg(c);
        if (on)
            body += QStringLiteral("<rect x=\"9\" y=\"6\" width=\"6\" height=\"6\" rx=\"1\" fill=\"%1\"/>").arg(c);
        return svg(20, 20, body);
    };
    auto flasher = [&](const QString &c, bool on) {
        QString body = QStringLiteral("<path d=\"M5 16 V10 Q5 5 10 5 Q15 5 15 10 V16 Z\" fill=\"%2\" stroke=\"%1\" "
                                      "stroke-width=\"1.5\" stroke-linejoin=\"round\"/><path d=\"M3 17 H17\" "
                                      "stroke=\"%1\" stroke-width=\"1.5\" stroke-linecap=\"round\"/>")
                           .arg(c, on ? c : QStringLiteral("none"));
        if (on)
            body += QStringLiteral("<path d=\"M2.5 5 L4.5 6.5 M17.5 5 L15.5 6.5 M10 1.5 V3\" stroke=\"%1\" "
                                   "stroke-width=\"1.5\" stroke-linecap=\"round\"/>")
                        .arg(c);
        return svg(20, 20, body);
    };
    out["Alarm/AlarmDeleteAll"] = bin(p.icon);
    out["Alarm/AlarmSoundOff"] = speakerIcon(p.icon, false);
    out["Alarm/AlarmSoundOn"] = speakerIcon(p.theme, true);
    out["Alarm/AlarmPopupOff"] = popup(p.icon, false);
    out["Alarm/AlarmPopupOn"] = popup(p.theme, true);
    out["Alarm/AlarmGraphicsOff"] = flasher(p.icon, false);
    out["Alarm/AlarmGraphicsOn"] = flasher(red, true);
}

// The device tree, e-map, tour and splash pictures of the application shell.
void shellPictures(const Palette &p, std::map<QString, QString> &out)
{
    // What a video window shows while its stream opens: a ring of dots on the window's black.
    QString dots;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        dots += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"5\" fill=\"%3\" fill-opacity=\"%4\"/>")
                    .arg(160 + 24 * std::cos(a))
                    .arg(90 + 24 * std::sin(a))
                    .arg(p.theme)
                    .arg(0.3 + 0.7 * i / 7);
    }
    out["common/Loading"] = svg(320, 180, QStringLiteral("<rect width=\"320\" height=\"180\" fill=\"#000000\"/>") + dots);
    const QString camera = QStringLiteral("<rect x=\"2\" y=\"6\" width=\"11\" height=\"8\" rx=\"1.5\" fill=\"%1\"/><polygon "
                                          "points=\"13,9 18,6.5 18,13.5 13,11\" fill=\"%1\"/>");
    const QString dome = QStringLiteral("<path d=\"M3 9 L17 9 L17 10 Q17 17 10 17 Q3 17 3 10 Z\" fill=\"%1\"/><rect x=\"2\" "
                                        "y=\"4\" width=\"16\" height=\"4\" rx=\"1\" fill=\"%1\"/><circle cx=\"10\" cy=\"12.5\" "
                                        "r=\"2\" fill=\"#ffffff\"/>");
    const QString online = QStringLiteral("#42c515"), alarm = QStringLiteral("#e84a4a"), sleep = QStringLiteral("#8a94a6");
    const QString play = QStringLiteral("<circle cx=\"15\" cy=\"15\" r=\"4.5\" fill=\"%1\"/><polygon points=\"13.5,12.8 "
                                        "13.5,17.2 17.3,15\" fill=\"#ffffff\"/>").arg(p.theme);
    const QString pin = QStringLiteral("<path d=\"M15 19 L12 14.5 A3.4 3.4 0 1 1 18 14.5 Z\" fill=\"%1\"/><circle cx=\"15\" "
                                       "cy=\"12.6\" r=\"1.2\" fill=\"#ffffff\"/>").arg(p.theme);
    const QString rec = QStringLiteral("<circle cx=\"15.5\" cy=\"4.5\" r=\"3\" fill=\"%1\"/>").arg(alarm);
    const QString zz = QStringLiteral("<path d=\"M13 2 L18 2 L13 7 L18 7\" stroke=\"%1\" stroke-width=\"1.3\" fill=\"none\"/>")
                           .arg(p.icon);
    struct State
    {
        const char *name;
        QString colour;
        QString overlay;
    };
    const std::vector<State> states{{"ch_offline", p.muted, QString()},       {"ch_online", online, QString()},
                                    {"ch_online+play", online, play},         {"ch_offline+play", p.muted, play},
                                    {"ch_alarm", alarm, QString()},           {"ch_alarm+play", alarm, play},
                                    {"ch_sleep", sleep, zz},                  {"localRec_ch_online", online, rec},
                                    {"localRec_ch_offline", p.muted, rec},    {"ch_online+map", online, pin},
                                    {"ch_offline+map", p.muted, pin}};
    for (const State &state : states) {
        if (QLatin1String(state.name) != QLatin1String("ch_online"))
            out[QStringLiteral("model/") + QLatin1String(state.name)] = svg(20, 20, camera.arg(state.colour) + state.overlay);
        out[QStringLiteral("model/Ball_machine/%1").arg(QLatin1String(state.name))] = svg(20, 20, dome.arg(state.colour) + state.overlay);
    }
    const QString folder = QStringLiteral("<path d=\"M2 5 L8 5 L10 7 L18 7 L18 16 L2 16 Z\" fill=\"%1\"/>");
    out["model/grp_online"] = svg(20, 20, folder.arg(p.theme));
    out["model/grp_offline"] = svg(20, 20, folder.arg(p.muted));
    out["model/grp_online+alarm"] = svg(20, 20, folder.arg(p.theme) + rec);
    const QString speaker = QStringLiteral("<polygon points=\"3,8 7,8 12,4 12,16 7,12 3,12\" fill=\"%1\"/><path d=\"M14.5 7 Q17 "
                                           "10 14.5 13\" stroke=\"%1\" stroke-width=\"1.4\" fill=\"none\"/>");
    out["model/ch_speaker_online"] = svg(20, 20, speaker.arg(online));
    out["model/ch_speaker_offline"] = svg(20, 20, speaker.arg(p.muted));
    out["model/ch_nopermission"] = svg(20, 20, camera.arg(p.disabled) + QStringLiteral("<circle cx=\"15\" cy=\"15\" r=\"4.5\" "
                                                                                       "fill=\"none\" stroke=\"%1\" "
                                                                                       "stroke-width=\"1.4\"/><path d=\"M12 "
                                                                                       "18 L18 12\" stroke=\"%1\" "
                                                                                       "stroke-width=\"1.4\"/>").arg(alarm));
    const std::vector<std::pair<const char *, const char *>> colours{
        {"red-color", "#e84a4a"},    {"green-color", "#42c515"}, {"gray-color", "#9aa0a8"}, {"black-color", "#222222"},
        {"yellow-color", "#f5c400"}, {"blue-color", "#438dec"},  {"white-color", "#ffffff"}};
    for (const auto &colour : colours)
        out[QStringLiteral("emap/") + QLatin1String(colour.first)] =
            svg(16, 16, QStringLiteral("<circle cx=\"8\" cy=\"8\" r=\"6.5\" fill=\"%1\" stroke=\"%2\" stroke-width=\"1\"/>")
                            .arg(QLatin1String(colour.second), p.border));
    // Stream and status badges: a coloured tile with a small mark of its own for each.
    const std::vector<std::pair<const char *, QString>> badges{
        {"covered", p.muted},       {"intelligent", p.theme},    {"motion", online},      {"PIR", QStringLiteral("#f08c00")},
        {"recording", alarm},       {"IO", QStringLiteral("#8e5cd9")}, {"SubStream", p.icon}, {"MainStream", p.theme},
        {"Red_Motion", alarm},      {"Green_Motion", online},    {"Red_IO", alarm},       {"Green_IO", online},
        {"Red_Pir", alarm},         {"Green_Pir", online},       {"Continous", p.theme},  {"Red_Hdd", alarm},
        {"Red_preson", alarm}};
    int mark = 0;
    for (const auto &badge : badges) {
        const int bars = 1 + mark++ % 3;
        QString body = QStringLiteral("<rect x=\"1\" y=\"1\" width=\"14\" height=\"14\" rx=\"3\" fill=\"%1\"/>").arg(badge.second);
        for (int b = 0; b < bars; ++b)
            body += QStringLiteral("<rect x=\"%1\" y=\"5\" width=\"2\" height=\"6\" fill=\"#ffffff\"/>").arg(4 + b * 3.5);
        out[QStringLiteral("model/") + QLatin1String(badge.first)] = svg(16, 16, body);
    }
    // Tour layouts: the split of the screen each one stands for, drawn as a grid.
    const std::vector<std::pair<const char *, int>> layouts{
        {"Cruise_1", 1},   {"Cruise_4", 2},   {"Cruise_6", 3},   {"Cruise_8", 4},     {"Cruise_9", 3},
        {"Cruise_10", 4},  {"Cruise_10-1", 4}, {"Cruise_13", 4}, {"Cruise_13-1", 4},  {"Cruise_14", 4},
        {"Cruise_16", 4},  {"Cruise_17", 5},  {"Cruise_19", 5},  {"Cruise_22", 5},    {"Cruise_25", 5},
        {"Cruise_32", 6},  {"Cruise_48", 7},  {"Cruise_64", 8},  {"Cruise_128", 12}};
    for (const auto &layout : layouts) {
        const double cell = 20.0 / layout.second;
        QString body = QStringLiteral("<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"%1\" "
                                      "stroke-width=\"1.2\"/>").arg(p.icon);
        for (int i = 1; i < layout.second; ++i)
            body += QStringLiteral("<path d=\"M%1 2 L%1 22 M2 %1 L22 %1\" stroke=\"%2\" stroke-width=\"0.6\"/>")
                        .arg(2 + i * cell)
                        .arg(p.icon);
        out[QStringLiteral("cruise/") + QLatin1String(layout.first)] = svg(24, 24, body);
    }
    // The lower band carries the texts in the theme's text colour.
    out["splash/splash"] =
        svg(598, 366, QStringLiteral("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" "
                                     "stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"%2\"/></linearGradient></defs><rect "
                                     "width=\"598\" height=\"366\" rx=\"8\" fill=\"%3\"/><path d=\"M8 0 L590 0 Q598 0 598 8 "
                                     "L598 270 L0 270 L0 8 Q0 0 8 0 Z\" fill=\"url(#g)\"/><circle cx=\"299\" cy=\"135\" "
                                     "r=\"46\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"8\"/><circle cx=\"299\" "
                                     "cy=\"135\" r=\"16\" fill=\"#ffffff\"/><circle cx=\"336\" cy=\"97\" r=\"9\" "
                                     "fill=\"#ffffff\"/>")
                          .arg(p.theme, p.themeDark, p.fill));
}

// A split-screen glyph: an n x n grid whose top-left b x b cells form one window.
QString layoutGlyph(const QString &c, int x, int n, int b)
{
    const double side = 18, step = side / n, x0 = x + 3, y0 = 3;
    QString body = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"none\" stroke=\"%4\" "
                                  "stroke-width=\"1.4\"/>")
                       .arg(x0)
                       .arg(y0)
                       .arg(side)
                       .arg(c);
    for (int i = 1; i < n; ++i) {
        const double at = i * step;
        // Lines stop at the big window's edge.
        const double skip = i < b ? b * step : 0;
        body += QStringLiteral("<path d=\"M%1 %2 L%1 %3 M%4 %5 L%6 %5\" stroke=\"%7\" stroke-width=\"1\"/>")
                    .arg(x0 + at)
                    .arg(y0 + skip)
                    .arg(y0 + side)
                    .arg(x0 + skip)
                    .arg(y0 + at)
                    .arg(x0 + side)
                    .arg(c);
    }
    return body;
}

// The PTZ and fisheye controls: layout picker glyphs, the turntable disc, lens step buttons, fisheye views.
void ptzPictures(const Palette &p, std::map<QString, QString> &out)
{
    const QList<std::tuple<const char *, int, int>> layouts{
        {"layout1", 1, 0},    {"layout4", 2, 0},    {"layout6", 3, 2},  {"layout8", 4, 3},   {"layout9", 3, 0},
        {"layout10", 4, 2},   {"layout10_1", 5, 4}, {"layout13", 4, 2}, {"layout13_1", 5, 3}, {"layout14", 5, 3},
        {"layout16", 4, 0},   {"layout17", 5, 3},   {"layout19", 5, 2}, {"layout22", 6, 4},  {"layout25", 5, 0},
        {"layout32", 6, 2},   {"layout48", 7, 2},   {"layout64", 8, 0}, {"layout128", 12, 0}, {"CustomLayout", 3, 2}};
    for (const auto &l : layouts) {
        const int n = std::get<1>(l), b = std::get<2>(l);
        out[QStringLiteral("preview/") + QLatin1String(std::get<0>(l))] =
            sprite(p, [&](const QString &c, int x) { return layoutGlyph(c, x, n, b); });
    }
    out["preview/CustomEdit"] = sprite(p, [&](const QString &c, int x) {
        return layoutGlyph(c, x, 2, 0) +
               QStringLiteral("<path d=\"M%1 19 L%2 12\" stroke=\"%3\" stroke-width=\"2.4\" stroke-linecap=\"round\"/>")
                   .arg(x + 13)
                   .arg(x + 20)
                   .arg(c);
    });
    const auto lens = [&](bool plus) {
        return sprite(p, [&, plus](const QString &c, int x) {
            QString body = QStringLiteral("<path d=\"M%1 12 L%2 12\" stroke=\"%3\" stroke-width=\"2\" "
                                          "stroke-linecap=\"round\"/>")
                               .arg(x + 6)
                               .arg(x + 18)
                               .arg(c);
            if (plus)
                body += QStringLiteral("<path d=\"M%1 6 L%1 18\" stroke=\"%2\" stroke-width=\"2\" "
                                       "stroke-linecap=\"round\"/>")
                            .arg(x + 12)
                            .arg(c);
            return body;
        });
    };
    out["playback/Zoom+Timeline"] = lens(true);
    out["playback/Zoom-Timeline"] = lens(false);
    out["preview/Speed+"] = lens(true);
    out["preview/Speed-"] = lens(false);
    // Lens buttons: a magnifier, a focus ring and an aperture, each with its minus or plus.
    const auto lensGlyph = [&](const QString &shape, bool plus) {
        return sprite(p, [&, shape, plus](const QString &c, int x) {
            QString body = shape.arg(x).arg(c);
            body += QStringLiteral("<path d=\"M%1 19 L%2 19\" stroke=\"%3\" stroke-width=\"1.6\"/>").arg(x + 15).arg(x + 21).arg(c);
            if (plus)
                body += QStringLiteral("<path d=\"M%1 16 L%1 22\" stroke=\"%2\" stroke-width=\"1.6\"/>").arg(x + 18).arg(c);
            return body;
        });
    };
    const QString magnifier = QStringLiteral("<g transform=\"translate(%1 0)\"><circle cx=\"9\" cy=\"9\" r=\"5.5\" "
                                             "fill=\"none\" stroke=\"%2\" stroke-width=\"1.6\"/><path d=\"M13 13 L16 16\" "
                                             "stroke=\"%2\" stroke-width=\"1.6\"/></g>");
    const QString focusRing = QStringLiteral("<g transform=\"translate(%1 0)\"><rect x=\"3\" y=\"3\" width=\"12\" "
                                             "height=\"12\" fill=\"none\" stroke=\"%2\" stroke-width=\"1.4\" "
                                             "stroke-dasharray=\"3 2\"/><circle cx=\"9\" cy=\"9\" r=\"2\" fill=\"%2\"/></g>");
    const QString aperture = QStringLiteral("<g transform=\"translate(%1 0)\"><circle cx=\"9\" cy=\"9\" r=\"6\" "
                                            "fill=\"none\" stroke=\"%2\" stroke-width=\"1.4\"/><path d=\"M9 3 L12 9 L9 15 "
                                            "L6 9 Z\" fill=\"none\" stroke=\"%2\" stroke-width=\"1.2\"/></g>");
    out["preview/zoomout"] = lensGlyph(magnifier, false);
    out["preview/zoomin"] = lensGlyph(magnifier, true);
    out["preview/focusnear"] = lensGlyph(focusRing, false);
    out["preview/focusfar"] = lensGlyph(focusRing, true);
    out["preview/irisminus"] = lensGlyph(aperture, false);
    out["preview/irisadd"] = lensGlyph(aperture, true);

    // Five 152-pixel faces: idle, then up, right, down and left lit.
    QString disc;
    const QStringList arrows{QStringLiteral("M76 20 L66 34 L86 34 Z"), QStringLiteral("M132 76 L118 66 L118 86 Z"),
                             QStringLiteral("M76 132 L66 118 L86 118 Z"), QStringLiteral("M20 76 L34 66 L34 86 Z")};
    const QStringList sectors{QStringLiteral("M76 76 L30 30 A65 65 0 0 1 122 30 Z"),
                              QStringLiteral("M76 76 L122 30 A65 65 0 0 1 122 122 Z"),
                              QStringLiteral("M76 76 L122 122 A65 65 0 0 1 30 122 Z"),
                              QStringLiteral("M76 76 L30 122 A65 65 0 0 1 30 30 Z")};
    for (int face = 0; face < 5; ++face) {
        QString cell = QStringLiteral("<circle cx=\"76\" cy=\"76\" r=\"72\" fill=\"%1\" stroke=\"%2\" stroke-width=\"2\"/>")
                           .arg(p.mutedBack, p.border);
        if (face > 0)
            cell += QStringLiteral("<path d=\"%1\" fill=\"%2\" fill-opacity=\"0.35\"/>").arg(sectors.at(face - 1), p.theme);
        cell += QStringLiteral("<circle cx=\"76\" cy=\"76\" r=\"46\" fill=\"%1\" stroke=\"%2\" stroke-width=\"1.5\"/>")
                    .arg(p.fill, p.border);
        for (int a = 0; a < 4; ++a)
            cell += QStringLiteral("<path d=\"%1\" fill=\"%2\"/>").arg(arrows.at(a), face == a + 1 ? p.theme : p.icon);
        disc += QStringLiteral("<g transform=\"translate(%1 0)\">%2</g>").arg(face * 152).arg(cell);
    }
    out["preview/turntableptz"] = svg(760, 152, disc);

    // Keep-watch buttons of the consumer PTZ page: a position pin, stored (with a plus) or returned to (arrow).
    const QString pin = QStringLiteral("<g transform=\"translate(%1 0)\"><path d=\"M10 20 C5 14 4 11 4 9 A6 6 0 0 1 16 9 "
                                       "C16 11 15 14 10 20 Z\" fill=\"none\" stroke=\"%2\" stroke-width=\"1.6\"/>"
                                       "<circle cx=\"10\" cy=\"9\" r=\"2\" fill=\"%2\"/></g>");
    out["preview/SetPosition"] = sprite(p, [&](const QString &c, int x) {
        return pin.arg(x).arg(c)
               + QStringLiteral("<path d=\"M%1 17 L%2 17 M%3 14 L%3 20\" stroke=\"%4\" stroke-width=\"1.6\"/>")
                     .arg(x + 16)
                     .arg(x + 22)
                     .arg(x + 19)
                     .arg(c);
    });
    out["preview/GotoPosition"] = sprite(p, [&](const QString &c, int x) {
        return pin.arg(x).arg(c)
               + QStringLiteral("<path d=\"M%1 17 L%2 17 M%3 14 L%2 17 L%3 20\" fill=\"none\" stroke=\"%4\" "
                                "stroke-width=\"1.6\"/>")
                     .arg(x + 15)
                     .arg(x + 22)
                     .arg(x + 19)
                     .arg(c);
    });

    // The direction disc: ten faces in two rows of five, resting, eight zones and the latched centre.
    const auto directionDisc = [&](bool diagonals) {
        QString body;
        for (int face = 0; face < 10; ++face) {
            const bool diagonal = face == 2 || face == 4 || face == 7 || face == 9;
            // Cell k shows zone k; clockwise from up the zones are 1, 2, 3, 4, 6, 7, 8, 9.
            static const int kAngle[10] = {-1, 0, 45, 90, 135, -1, 180, 225, 270, 315};
            QString cell = QStringLiteral("<circle cx=\"76\" cy=\"76\" r=\"72\" fill=\"%1\" stroke=\"%2\" "
                                          "stroke-width=\"2\"/>")
                               .arg(p.mutedBack, p.border);
            if (kAngle[face] >= 0 && (diagonals || !diagonal))
                cell += QStringLiteral("<path d=\"M76 76 L55 10 A68 68 0 0 1 97 10 Z\" fill=\"%1\" fill-opacity=\"0.35\" "
                                       "transform=\"rotate(%2 76 76)\"/>")
                            .arg(p.theme)
                            .arg(kAngle[face]);
            cell += QStringLiteral("<circle cx=\"76\" cy=\"76\" r=\"46\" fill=\"%1\" stroke=\"%2\" stroke-width=\"1.5\"/>"
                                   "<circle cx=\"76\" cy=\"76\" r=\"20\" fill=\"%3\"/>")
                        .arg(p.fill, p.border, face == 5 ? p.theme : p.border);
            for (int a = 0; a < 360; a += diagonals ? 45 : 90)
                cell += QStringLiteral("<path d=\"M76 14 L68 26 L84 26 Z\" fill=\"%1\" transform=\"rotate(%2 76 76)\"/>")
                            .arg(a == kAngle[face] ? p.theme : p.icon)
                            .arg(a);
            body += QStringLiteral("<g transform=\"translate(%1 %2)\">%3</g>").arg(face % 5 * 152).arg(face / 5 * 152).arg(cell);
        }
        return svg(760, 304, body);
    };
    out["preview/PTZ_disc"] = directionDisc(true);
    out["preview/Ptz_discUtc"] = directionDisc(false);

    // Mount tabs: a lens under a ceiling, on a wall, on a desk, at a tilt; "_on" in the theme colour.
    const QList<QPair<const char *, QString>> mounts{
        {"ceil", QStringLiteral("M6 6 L26 6 M16 6 L16 12")},
        {"wall", QStringLiteral("M6 6 L6 26 M6 16 L12 16")},
        {"desktop", QStringLiteral("M6 26 L26 26 M16 26 L16 20")},
        {"tile", QStringLiteral("M6 6 L26 26 M12 12 L16 16")}};
    for (const auto &m : mounts) {
        for (bool on : {false, true}) {
            const QString c = on ? p.theme : p.icon;
            out[QStringLiteral("fisheye/") + QLatin1String(m.first) + (on ? QStringLiteral("_on") : QString())] =
                svg(32, 32, QStringLiteral("<path d=\"%1\" stroke=\"%2\" stroke-width=\"2\" stroke-linecap=\"round\"/>"
                                           "<circle cx=\"16\" cy=\"16\" r=\"6\" fill=\"none\" stroke=\"%2\" "
                                           "stroke-width=\"2\"/>")
                                .arg(m.second, c));
        }
    }
    // View pictograms: a round or a flat picture and small squares for the PTZ views.
    const QList<std::tuple<const char *, int, int>> views{
        {"Fisheye", 0, 0},  {"VR", 1, 0},        {"Cylinder", 2, 0}, {"panorama360", 3, 0}, {"panorama180", 4, 0},
        {"panorama", 4, 0}, {"2ptz", 0, 2},      {"4ptz", 0, 4},     {"360_ptz", 3, 1},     {"360_3ptz", 3, 3},
        {"360_6ptz", 3, 6}, {"360_8ptz", 3, 8},  {"3ptz", 0, 3},     {"8ptz", 0, 8},        {"panorama180_3ptz", 4, 3},
        {"panorama180_8ptz", 4, 8}};
    for (const auto &v : views) {
        const int shape = std::get<1>(v), ptz = std::get<2>(v);
        out[QStringLiteral("fisheye/") + QLatin1String(std::get<0>(v))] = sprite(p, [&](const QString &c, int x) {
            QString body;
            const int top = ptz > 0 ? 3 : 6;
            if (shape == 0)
                body += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" stroke=\"%4\" stroke-width=\"1.4\"/>")
                            .arg(x + 12)
                            .arg(ptz > 0 ? 8 : 12)
                            .arg(ptz > 0 ? 5 : 8)
                            .arg(c);
            else
                body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"18\" height=\"%3\" rx=\"%4\" fill=\"none\" "
                                       "stroke=\"%5\" stroke-width=\"1.4\"/>")
                            .arg(x + 3)
                            .arg(top)
                            .arg(ptz > 0 ? 8 : 12)
                            .arg(shape)
                            .arg(c);
            for (int i = 0; i < ptz; ++i)
                body += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"3\" height=\"3\" fill=\"%3\"/>")
                            .arg(x + 2.5 + (i % 4) * 5)
                            .arg(15 + (i / 4) * 4.5)
                            .arg(c);
            return body;
        });
    }
}

std::map<QString, QString> pictures(const Palette &p)
{
    std::map<QString, QString> out;
    titleBarPictures(p, out);
    out["home/Header/close"] = sprite(p, [](const QString &c, int x) { return cross(c, x, 24, 1.8); });
    out["home/Header/mini"] = sprite(p, [](const QString &c, int x) {
        return QStringLiteral("<path d=\"M%1 12 L%2 12\" stroke=\"%3\" stroke-width=\"1.8\" stroke-linecap=\"round\"/>")
            .arg(x + 7)
            .arg(x + 17)
            .arg(c);
    });
    out["common/CustomDialog/info"] =
        svg(20, 20, QStringLiteral("<circle cx=\"10\" cy=\"10\" r=\"9\" fill=\"%1\"/><rect x=\"9\" y=\"8.5\" width=\"2\" "
                                   "height=\"6.5\" rx=\"1\" fill=\"#ffffff\"/><circle cx=\"10\" cy=\"5.8\" r=\"1.2\" "
                                   "fill=\"#ffffff\"/>")
                        .arg(p.theme));
    const char *states[] = {"unselected", "partialselected", "selected"};
    for (int s = 0; s < 3; ++s) {
        out[QStringLiteral("playback/Checkbox_%1").arg(QLatin1String(states[s]))] = checkBox(p, s, true);
        out[QStringLiteral("playback/Checkbox_%1_disabled").arg(QLatin1String(states[s]))] = checkBox(p, s, false);
    }
    out["playback/Radio_unselected"] = svg(20, 20, QStringLiteral("<circle cx=\"10\" cy=\"10\" r=\"7.5\" fill=\"%1\" "
                                                                  "stroke=\"%2\" stroke-width=\"1.2\"/>")
                                                       .arg(p.fill, p.border));
    out["playback/Radio_selected"] = svg(20, 20, QStringLiteral("<circle cx=\"10\" cy=\"10\" r=\"7.5\" fill=\"%1\" "
                                                                "stroke=\"%2\" stroke-width=\"1.6\"/><circle cx=\"10\" "
                                                                "cy=\"10\" r=\"4\" fill=\"%2\"/>")
                                                     .arg(p.fill, p.theme));
    out["login/DownInput"] = chevron(24, p.icon, QStringLiteral("M8 10 L12 14 L16 10"), 1.6);
    out["common/DownArrow"] = triangle(p.border, QStringLiteral("4.5,6 11.5,6 8,10.5"));
    out["common/UpArrow"] = triangle(p.border, QStringLiteral("4.5,10 11.5,10 8,5.5"));
    out["common/RightArrow"] = triangle(p.border, QStringLiteral("6,4.5 6,11.5 10.5,8"));
    out["common/LeftArrow"] = triangle(p.border, QStringLiteral("10,4.5 10,11.5 5.5,8"));
    out["preview/SpeedHandle"] = svg(14, 14, QStringLiteral("<circle cx=\"7\" cy=\"7\" r=\"6\" fill=\"#ffffff\" "
                                                            "stroke=\"%1\" stroke-width=\"2\"/>")
                                                 .arg(p.theme));
    out["model/ch_online"] = svg(20, 20, QStringLiteral("<rect x=\"2\" y=\"6\" width=\"11\" height=\"8\" rx=\"1.5\" "
                                                        "fill=\"%1\"/><polygon points=\"13,9 18,6.5 18,13.5 13,11\" "
                                                        "fill=\"%1\"/><circle cx=\"5\" cy=\"8.5\" r=\"1\" "
                                                        "fill=\"#ffffff\"/>")
                                             .arg(QStringLiteral("#42c515")));
    out["Alarm/NoRecord"] =
        svg(120, 90, QStringLiteral("<ellipse cx=\"60\" cy=\"78\" rx=\"44\" ry=\"7\" fill=\"%2\"/><path d=\"M26 44 L38 "
                                    "18 L82 18 L94 44 Z\" fill=\"%2\" stroke=\"%1\" stroke-width=\"2\" "
                                    "stroke-linejoin=\"round\"/><path d=\"M26 44 L26 70 L94 70 L94 44 L74 44 Q72 54 60 "
                                    "54 Q48 54 46 44 Z\" fill=\"%2\" stroke=\"%1\" stroke-width=\"2\" "
                                    "stroke-linejoin=\"round\"/>")
                        .arg(p.muted, p.mutedBack));
    out["Equipmentmanagement/Scrollbar_right"] = chevron(12, p.icon, QStringLiteral("M4.5 2.5 L8 6 L4.5 9.5"), 1.4);
    out["common/MenuSelected"] = chevron(24, p.theme, QStringLiteral("M6 12.5 L10 16.5 L18 8"), 2);
    out["common/CustomDialog/dialog-closebutton"] = svg(16, 16, cross(QStringLiteral("#e6e6e6"), 0, 16, 1.6));
    out["playback/playeritem"] =
        svg(174, 100, QStringLiteral("<rect width=\"174\" height=\"100\" fill=\"%1\"/><rect x=\"67\" y=\"30\" "
                                     "width=\"40\" height=\"40\" rx=\"6\" fill=\"none\" stroke=\"%2\" "
                                     "stroke-width=\"2\"/><circle cx=\"79\" cy=\"43\" r=\"4\" fill=\"%2\"/><path "
                                     "d=\"M71 66 L84 52 L92 60 L97 55 L103 66 Z\" fill=\"%2\"/>")
                          .arg(p.mutedBack, p.muted));
    out["faceID/videoPlay"] = svg(40, 40, QStringLiteral("<circle cx=\"20\" cy=\"20\" r=\"18\" fill=\"#000000\" "
                                                         "fill-opacity=\"0.45\" stroke=\"#ffffff\" "
                                                         "stroke-width=\"2\"/><polygon points=\"16,12 16,28 29,20\" "
                                                         "fill=\"#ffffff\"/>"));
    out["home/controlPanel/right_arrow"] = chevron(20, p.icon, QStringLiteral("M8 5 L13 10 L8 15"), 1.6);
    // Alarm sound rows: show the file in its folder, play it.
    out["home/controlPanel/pos_volume"] =
        svg(32, 32, QStringLiteral("<path d=\"M6 10 L6 24 Q6 25 7 25 L25 25 Q26 25 26 24 L26 12 Q26 11 25 11 L15 11 "
                                   "L13 8 L7 8 Q6 8 6 10 Z\" fill=\"none\" stroke=\"%1\" stroke-width=\"1.6\" "
                                   "stroke-linejoin=\"round\"/><circle cx=\"15.5\" cy=\"17.5\" r=\"3.2\" "
                                   "fill=\"none\" stroke=\"%2\" stroke-width=\"1.6\"/><path d=\"M18 20 L21 23\" "
                                   "stroke=\"%2\" stroke-width=\"1.6\" stroke-linecap=\"round\"/>")
                        .arg(p.icon, p.theme));
    out["home/controlPanel/Config_volume"] =
        svg(32, 32, QStringLiteral("<path d=\"M6 13 L11 13 L17 8 L17 24 L11 19 L6 19 Z\" fill=\"%1\"/><path d=\"M20.5 "
                                   "12.5 Q23 16 20.5 19.5 M23.5 9.5 Q28 16 23.5 22.5\" stroke=\"%2\" "
                                   "stroke-width=\"1.6\" fill=\"none\" stroke-linecap=\"round\"/>")
                        .arg(p.icon, p.theme));

    // Calendars and date inputs.
    out["playback/lastMonth"] = chevron(20, p.icon, QStringLiteral("M12 5 L7 10 L12 15"), 1.6);
    out["playback/nextMonth"] = chevron(20, p.icon, QStringLiteral("M8 5 L13 10 L8 15"), 1.6);
    out["playback/lastYear"] = chevron(20, p.icon, QStringLiteral("M10 5 L5 10 L10 15 M15 5 L10 10 L15 15"), 1.6);
    out["playback/nextYear"] = chevron(20, p.icon, QStringLiteral("M5 5 L10 10 L5 15 M10 5 L15 10 L10 15"), 1.6);
    out["playback/TimeUp"] = svg(20, 12, QStringLiteral("<polygon points=\"6.5,8 13.5,8 10,4\" fill=\"%1\"/>").arg(p.icon));
    out["playback/TimeDown"] = svg(20, 12, QStringLiteral("<polygon points=\"6.5,4 13.5,4 10,8\" fill=\"%1\"/>").arg(p.icon));
    out["playback/SearchBtn"] = svg(24, 24, glyph(p.icon, 0, QStringLiteral("M10.5 4 A6.5 6.5 0 1 0 10.51 4 M15 15 L20 20")));
    out["playback/FilterBtn"] = svg(24, 24, glyph(p.icon, 0, QStringLiteral("M4 5 H20 L14 12 V19 L10 17 V12 Z")));
    out["common/datetime-drop-down"] =
        svg(20, 20, QStringLiteral("<rect x=\"3\" y=\"4.5\" width=\"14\" height=\"12\" rx=\"2\" fill=\"none\" "
                                   "stroke=\"%1\" stroke-width=\"1.4\"/><path d=\"M3 8.5 L17 8.5 M7 2.5 L7 6 M13 2.5 "
                                   "L13 6\" stroke=\"%1\" stroke-width=\"1.4\" stroke-linecap=\"round\"/><rect x=\"6\" "
                                   "y=\"11\" width=\"2.5\" height=\"2.5\" fill=\"%2\"/>")
                        .arg(p.icon, p.theme));
    // Line edits.
    out["common/video_close"] = svg(16, 16, QStringLiteral("<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"%1\"/>").arg(p.disabled) +
                                                 cross(QStringLiteral("#ffffff"), 0, 16, 1.5));
    out["common/Ellipses"] = svg(20, 20, QStringLiteral("<circle cx=\"5\" cy=\"10\" r=\"1.6\" fill=\"%1\"/><circle "
                                                        "cx=\"10\" cy=\"10\" r=\"1.6\" fill=\"%1\"/><circle cx=\"15\" "
                                                        "cy=\"10\" r=\"1.6\" fill=\"%1\"/>")
                                             .arg(p.icon));
    out["preview/Zoom"] = svg(20, 20, QStringLiteral("<circle cx=\"9\" cy=\"9\" r=\"5.5\" fill=\"none\" stroke=\"%1\" "
                                                     "stroke-width=\"1.5\"/><path d=\"M13 13 L17 17\" stroke=\"%1\" "
                                                     "stroke-width=\"1.6\" stroke-linecap=\"round\"/>")
                                          .arg(p.icon));
    const QString eye = QStringLiteral("<path d=\"M2.5 10 Q10 3 17.5 10 Q10 17 2.5 10 Z\" fill=\"none\" stroke=\"%1\" "
                                       "stroke-width=\"1.4\"/><circle cx=\"10\" cy=\"10\" r=\"2.4\" fill=\"%1\"/>")
                            .arg(p.icon);
    out["login/Visible"] = svg(20, 20, eye);
    out["login/Invisible"] = svg(20, 20, eye + QStringLiteral("<path d=\"M4 16 L16 4\" stroke=\"%1\" stroke-width=\"1.5\" "
                                                              "stroke-linecap=\"round\"/>")
                                                   .arg(p.icon));
    // Login and registration dialogs.
    out["login/Close"] = sprite(p, [](const QString &c, int x) { return cross(c, x, 24, 1.8); });
    out["login/TitleLogo"] =
        svg(32, 32, QStringLiteral("<rect x=\"2\" y=\"2\" width=\"28\" height=\"28\" rx=\"7\" fill=\"%1\"/><circle "
                                   "cx=\"14\" cy=\"16\" r=\"6.5\" fill=\"none\" stroke=\"#ffffff\" "
                                   "stroke-width=\"2.2\"/><circle cx=\"14\" cy=\"16\" r=\"2.4\" fill=\"#ffffff\"/><circle "
                                   "cx=\"23.5\" cy=\"8.5\" r=\"1.8\" fill=\"#ffffff\"/>")
                        .arg(p.theme));
    // The program's own picture (About dialog).
    out["app"] = svg(48, 48, QStringLiteral("<rect x=\"3\" y=\"3\" width=\"42\" height=\"42\" rx=\"10\" fill=\"%1\"/>"
                                            "<circle cx=\"21\" cy=\"24\" r=\"9.5\" fill=\"none\" stroke=\"#ffffff\" "
                                            "stroke-width=\"3.2\"/><circle cx=\"21\" cy=\"24\" r=\"3.5\" fill=\"#ffffff\"/>"
                                            "<circle cx=\"35\" cy=\"12.5\" r=\"2.6\" fill=\"#ffffff\"/>")
                                 .arg(p.theme));
    out["login/AccountLogo"] =
        svg(64, 64, QStringLiteral("<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"%2\" stroke=\"%1\" "
                                   "stroke-width=\"2\"/><circle cx=\"32\" cy=\"25\" r=\"9\" fill=\"%1\"/><path "
                                   "d=\"M16 49 Q16 37 32 37 Q48 37 48 49 Z\" fill=\"%1\"/>")
                        .arg(p.theme, p.mutedBack));
    out["login/CloudLogo"] =
        svg(64, 64, QStringLiteral("<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"%2\" stroke=\"%1\" "
                                   "stroke-width=\"2\"/><path d=\"M20 42 Q13 42 13 35.5 Q13 29 20 29 Q21 20 30.5 20 "
                                   "Q38.5 20 41 27 Q51 27 51 34.5 Q51 42 43 42 Z\" fill=\"%1\"/>")
                        .arg(p.theme, p.mutedBack));
    out["login/CloudLoginBg"] =
        svg(460, 520, QStringLiteral("<rect width=\"460\" height=\"520\" fill=\"%1\"/><path d=\"M0 0 L460 0 L460 120 "
                                     "Q345 175 230 140 Q115 105 0 150 Z\" fill=\"%2\"/><path d=\"M0 520 L460 520 L460 "
                                     "470 Q340 440 230 480 Q120 515 0 490 Z\" fill=\"%2\"/>")
                          .arg(p.fill, p.mutedBack));
    // The padlock of the lock strip.
    out["login/Password"] =
        svg(24, 24, QStringLiteral("<path d=\"M8 11 V8 Q8 4 12 4 Q16 4 16 8 V11\" fill=\"none\" stroke=\"%1\" "
                                   "stroke-width=\"1.8\"/><rect x=\"5\" y=\"11\" width=\"14\" height=\"10\" "
                                   "rx=\"2\" fill=\"%1\"/>")
                        .arg(p.icon));
    // Cloud sign-up and recovery: the notice mark, the rule marks of the password and the finished picture.
    out["login/Notice"] = svg(16, 16, QStringLiteral("<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"%1\"/><path d=\"M8 4 "
                                                     "V9\" stroke=\"#ffffff\" stroke-width=\"1.6\" stroke-linecap=\"round\"/>"
                                                     "<circle cx=\"8\" cy=\"11.8\" r=\"1\" fill=\"#ffffff\"/>")
                                          .arg(p.theme));
    out["login/passwordcorrect"] =
        svg(14, 14, QStringLiteral("<circle cx=\"7\" cy=\"7\" r=\"6.5\" fill=\"#3cb371\"/><path d=\"M4 7.2 L6.2 9.4 "
                                   "L10 5\" stroke=\"#ffffff\" stroke-width=\"1.5\" fill=\"none\" "
                                   "stroke-linecap=\"round\"/>"));
    out["login/passworderror"] =
        svg(14, 14, QStringLiteral("<circle cx=\"7\" cy=\"7\" r=\"6.5\" fill=\"#e5484d\"/>") + cross(QStringLiteral("#ffffff"), 0, 14, 1.5));
    out["login/Success"] =
        svg(227, 164, QStringLiteral("<ellipse cx=\"113.5\" cy=\"150\" rx=\"70\" ry=\"8\" fill=\"%2\"/><circle "
                                     "cx=\"113.5\" cy=\"72\" r=\"58\" fill=\"%1\"/><path d=\"M86 73 L106 93 L143 "
                                     "54\" stroke=\"#ffffff\" stroke-width=\"10\" fill=\"none\" stroke-linecap=\"round\" "
                                     "stroke-linejoin=\"round\"/>")
                          .arg(p.theme, p.mutedBack));
    // Combo boxes, tabs and trees.
    {
        const QStringList colours{p.icon, p.theme, p.themeDark, p.disabled};
        QString body;
        for (int i = 0; i < 4; ++i)
            body += cross(colours.at(i), i * 16, 16, 1.4);
        out["common/tab_close"] = svg(64, 16, body);
    }
    out["Equipmentmanagement/Scrollbar_down"] = chevron(12, p.icon, QStringLiteral("M2.5 4.5 L6 8 L9.5 4.5"), 1.4);
    // Switches.
    out["common/switch_on"] = svg(50, 25, QStringLiteral("<rect x=\"1\" y=\"2.5\" width=\"48\" height=\"20\" rx=\"10\" "
                                                         "fill=\"%1\"/><circle cx=\"38.5\" cy=\"12.5\" r=\"8\" "
                                                         "fill=\"#ffffff\"/>")
                                              .arg(p.theme));
    out["common/switch_off"] = svg(50, 25, QStringLiteral("<rect x=\"1\" y=\"2.5\" width=\"48\" height=\"20\" rx=\"10\" "
                                                          "fill=\"%1\"/><circle cx=\"11.5\" cy=\"12.5\" r=\"8\" "
                                                          "fill=\"#ffffff\"/>")
                                               .arg(p.disabled));
    // Side bars and the tool box.
    out["preview/hideFace"] = chevron(16, QStringLiteral("#ffffff"), QStringLiteral("M10 4 L6 8 L10 12"), 1.6);
    out["preview/showFace"] = chevron(16, QStringLiteral("#ffffff"), QStringLiteral("M6 4 L10 8 L6 12"), 1.6);
    out["common/close"] = chevron(12, p.icon, QStringLiteral("M2.5 7.5 L6 4 L9.5 7.5"), 1.4);
    out["common/expand"] = chevron(12, p.icon, QStringLiteral("M2.5 4.5 L6 8 L9.5 4.5"), 1.4);
    // Level pop-up: volume, light and buzzer, on and off, four frames each.
    const QString speaker = QStringLiteral("<path d=\"M%1 9.5 L%2 9.5 L%3 5.5 L%3 18.5 L%2 14.5 L%1 14.5 Z\" fill=\"%4\"/>");
    auto speakerAt = [&](const QString &c, int x) { return speaker.arg(x + 4).arg(x + 8).arg(x + 12).arg(c); };
    out["playback/Volume"] = sprite(p, [&](const QString &c, int x) {
        return speakerAt(c, x) + QStringLiteral("<path d=\"M%1 8.5 Q%2 12 %1 15.5 M%3 6 Q%4 12 %3 18\" stroke=\"%5\" "
                                                "stroke-width=\"1.4\" fill=\"none\" stroke-linecap=\"round\"/>")
                                     .arg(x + 15).arg(x + 17).arg(x + 17.5).arg(x + 21).arg(c);
    });
    out["playback/Mute"] = sprite(p, [&](const QString &c, int x) {
        return speakerAt(c, x) + QStringLiteral("<path d=\"M%1 9.5 L%2 14.5 M%2 9.5 L%1 14.5\" stroke=\"%3\" "
                                                "stroke-width=\"1.4\" stroke-linecap=\"round\"/>")
                                     .arg(x + 15).arg(x + 20).arg(c);
    });
    const QString bulb = QStringLiteral("<circle cx=\"%1\" cy=\"10\" r=\"5.5\" fill=\"%3\"/><rect x=\"%2\" y=\"15.5\" "
                                        "width=\"5\" height=\"3.5\" rx=\"1\" fill=\"%4\"/>");
    out["preview/Light_on"] = sprite(p, [&](const QString &c, int x) { return bulb.arg(x + 12).arg(x + 9.5).arg(c, c); });
    out["preview/Light_off"] = sprite(p, [&](const QString &c, int x) {
        return bulb.arg(x + 12).arg(x + 9.5).arg(QStringLiteral("none"), c) +
               QStringLiteral("<circle cx=\"%1\" cy=\"10\" r=\"5\" fill=\"none\" stroke=\"%2\" stroke-width=\"1.3\"/>")
                   .arg(x + 12)
                   .arg(c);
    });
    const QString bell = QStringLiteral("<path d=\"M%1 17 L%1 11 Q%1 5 %2 5 Q%3 5 %3 11 L%3 17 Z\" fill=\"%4\" stroke=\"%5\" "
                                        "stroke-width=\"1.3\"/><circle cx=\"%2\" cy=\"19\" r=\"1.6\" fill=\"%5\"/>");
    out["preview/Buzzer_on"] = sprite(p, [&](const QString &c, int x) { return bell.arg(x + 6).arg(x + 12).arg(x + 18).arg(c, c); });
    // Cursors over the video: white with a dark edge, readable on any picture.
    const QString cursorStroke = QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"#202020\" stroke-width=\"3.2\" "
                                                "stroke-linecap=\"round\"/><path d=\"%1\" fill=\"none\" stroke=\"#ffffff\" "
                                                "stroke-width=\"1.6\" stroke-linecap=\"round\"/>");
    out["preview/zoom_mouse_icon"] =
        svg(32, 32, cursorStroke.arg(QStringLiteral("M13 5 A8 8 0 1 0 13.01 5 M19 19 L27 27 M9 13 H17 M13 9 V17")));
    out["preview/3dptz_mouse_icon"] = svg(
        32, 32, cursorStroke.arg(QStringLiteral("M16 4 V28 M4 16 H28 M16 4 L13 7 M16 4 L19 7 M16 28 L13 25 M16 28 L19 25 "
                                                "M4 16 L7 13 M4 16 L7 19 M28 16 L25 13 M28 16 L25 19")));
    // The talk bar is dark in both themes: its glyphs start white.
    const Palette onDark{"#ffffff", p.theme, p.themeDark, p.disabled, p.border, p.fill, p.muted, p.mutedBack};
    const QString microphone = QStringLiteral("<rect x=\"%1\" y=\"4\" width=\"6\" height=\"10\" rx=\"3\" fill=\"%3\"/>"
                                              "<path d=\"M%4 11 Q%4 17 %2 17 Q%5 17 %5 11 M%2 17 L%2 20\" stroke=\"%3\" "
                                              "stroke-width=\"1.4\" fill=\"none\" stroke-linecap=\"round\"/>");
    out["preview/talkShow"] = sprite(onDark, [&](const QString &c, int x) {
        return microphone.arg(x + 9).arg(x + 12).arg(c).arg(x + 7).arg(x + 17);
    });
    out["preview/ipspeakerShow"] = sprite(onDark, [&](const QString &c, int x) {
        return QStringLiteral("<rect x=\"%1\" y=\"3\" width=\"12\" height=\"18\" rx=\"2\" fill=\"none\" stroke=\"%3\" "
                              "stroke-width=\"1.4\"/><circle cx=\"%2\" cy=\"14\" r=\"3.5\" fill=\"%3\"/><circle "
                              "cx=\"%2\" cy=\"7\" r=\"1.5\" fill=\"%3\"/>")
            .arg(x + 6)
            .arg(x + 12)
            .arg(c);
    });
    out["preview/talkStop"] = sprite(onDark, [&](const QString &c, int x) {
        return QStringLiteral("<circle cx=\"%1\" cy=\"12\" r=\"8\" fill=\"#e5484d\"/><rect x=\"%2\" y=\"9\" "
                              "width=\"6\" height=\"6\" rx=\"1\" fill=\"%3\"/>")
            .arg(x + 12)
            .arg(x + 9)
            .arg(c);
    });
    out["preview/Buzzer_off"] = sprite(p, [&](const QString &c, int x) {
        return bell.arg(x + 6).arg(x + 12).arg(x + 18).arg(QStringLiteral("none"), c) +
               QStringLiteral("<path d=\"M%1 4 L%2 20\" stroke=\"%3\" stroke-width=\"1.4\" stroke-linecap=\"round\"/>")
                   .arg(x + 4)
                   .arg(x + 20)
                   .arg(c);
    });
    homePictures(p, out);
    shellPictures(p, out);
    deviceTablePictures(p, out);
    ptzPictures(p, out);
    controlBarPictures(p, out);
    return out;
}

// GIF with a global palette, LZW-coded, looping forever; index 0 is transparent.
class GifWriter
{
public:
    explicit GifWriter(const QVector<QRgb> &palette) : m_palette(palette) {}

    QByteArray write(const QList<QImage> &frames, int delayCs)
    {
        const int w = frames.first().width(), h = frames.first().height();
        QByteArray out("GIF89a");
        put16(out, w);
        put16(out, h);
        out.append(char(0xF0 | (m_bits - 1))); // global colour table
        out.append(char(0));
        out.append(char(0));
        for (int i = 0; i < (1 << m_bits); ++i) {
            const QRgb c = m_palette.value(i);
            out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
        for (const QImage &frame : frames) {
            out.append("\x21\xF9\x04", 3);
            out.append(char(0x09)); // restore to background, transparent index present
            put16(out, delayCs);
            out.append(char(0)).append(char(0));
            out.append(char(0x2C));
            put16(out, 0);
            put16(out, 0);
            put16(out, w);
            put16(out, h);
            out.append(char(0));
            out.append(char(m_bits));
            const QByteArray data = lzw(indices(frame));
            for (int pos = 0; pos < data.size(); pos += 255) {
                const QByteArray block = data.mid(pos, 255);
                out.append(char(block.size()));
                out.append(block);
            }
            out.append(char(0));
        }
        out.append(char(0x3B));
        return out;
    }

private:
    static void put16(QByteArray &out, int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

    std::vector<int> indices(const QImage &image) const
    {
        std::vector<int> out;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                if (qAlpha(px) < 128) {
                    out.push_back(0);
                    continue;
                }
                int best = 1, bestDist = INT_MAX;
                for (int i = 1; i < m_palette.size(); ++i) {
                    const QRgb c = m_palette.at(i);
                    const int d = qAbs(qRed(c) - qRed(px)) + qAbs(qGreen(c) - qGreen(px)) + qAbs(qBlue(c) - qBlue(px));
                    if (d < bestDist) {
                        bestDist = d;
                        best = i;
                    }
                }
                out.push_back(best);
            }
        }
        return out;
    }

    QByteArray lzw(const std::vector<int> &pixels) const
    {
        const int clear = 1 << m_bits, end = clear + 1;
        QByteArray out;
        quint32 bitBuffer = 0;
        int bitCount = 0;
        int codeSize = m_bits + 1;
        auto put = [&](int code) {
            bitBuffer |= quint32(code) << bitCount;
            bitCount += codeSize;
            while (bitCount >= 8) {
                out.append(char(bitBuffer & 0xFF));
                bitBuffer >>= 8;
                bitCount -= 8;
            }
        };
        std::map<std::pair<int, int>, int> table;
        int next = end + 1;
        put(clear);
        int prefix = pixels.front();
        for (size_t i = 1; i < pixels.size(); ++i) {
            const int k = pixels[i];
            const auto it = table.find({prefix, k});
            if (it != table.end()) {
                prefix = it->second;
                continue;
            }
            put(prefix);
            if (next < 4096) {
                table[{prefix, k}] = next++;
                if (next > (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            } else {
                put(clear);
                table.clear();
                next = end + 1;
                codeSize = m_bits + 1;
            }
            prefix = k;
        }
        put(prefix);
        put(end);
        if (bitCount > 0)
            out.append(char(bitBuffer & 0xFF));
        return out;
    }

    QVector<QRgb> m_palette;
    int m_bits = 3;
};

QList<QImage> loadingFrames(const QVector<QRgb> &palette)
{
    QList<QImage> frames;
    const int dots = 8;
    for (int f = 0; f < dots; ++f) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int d = 0; d < dots; ++d) {
            const int age = (f - d + dots) % dots; // 0 is the leading dot
            const double angle = 2 * M_PI * d / dots - M_PI / 2;
            const QPointF c(16 + 11 * std::cos(angle), 16 + 11 * std::sin(angle));
            const int shade = qBound(1, 7 - age, 7);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(palette.at(shade)));
            const double r = 2.0 + 1.2 * (shade / 7.0);
            painter.drawEllipse(c, r, r);
        }
        frames << image;
    }
    return frames;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(data) == data.size();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zqthemepictures <resources/themes>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QStringList qrcFiles;
    const QList<QPair<QString, Palette>> themes{{QStringLiteral("theme_light"), kLight},
                                                {QStringLiteral("theme_dark"), kDark}};
    for (const auto &theme : themes) {
        const QString folder = theme.first + QStringLiteral("/png/");
        for (const auto &entry : pictures(theme.second)) {
            const QByteArray text = entry.second.toUtf8();
            QSvgRenderer renderer(text);
            if (!renderer.isValid()) {
                std::fprintf(stderr, "invalid svg: %s\n", qPrintable(entry.first));
                return 1;
            }
            const QSize size = renderer.defaultSize();
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            const QString base = folder + entry.first;
            if (!writeFile(root + QLatin1Char('/') + base + QStringLiteral(".svg"), text) ||
                !image.save(root + QLatin1Char('/') + base + QStringLiteral(".png")))
                return 1;
            qrcFiles << base + QStringLiteral(".svg") << base + QStringLiteral(".png");
            // The video windows paint this one from BMP bytes.
            if (entry.first == QLatin1String("common/Loading")) {
                if (!image.convertToFormat(QImage::Format_RGB32).save(root + QLatin1Char('/') + base + QStringLiteral(".bmp")))
                    return 1;
                qrcFiles << base + QStringLiteral(".bmp");
            }
        }
        // White dots fading into the busy box's grey.
        QVector<QRgb> palette{qRgb(0, 0, 0)};
        for (int i = 1; i < 8; ++i) {
            const int v = 85 + (255 - 85) * i / 7;
            palette << qRgb(v, v, v);
        }
        GifWriter gif(palette);
        const QString loading = folder + QStringLiteral("common/CustomDialog/loading.gif");
        if (!writeFile(root + QLatin1Char('/') + loading, gif.write(loadingFrames(palette), 10)))
            return 1;
        qrcFiles << loading;
    }
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/qss/res\">\n"
                                 "    <file>theme_light/ColorInCode.json</file>\n"
                                 "    <file>theme_dark/ColorInCode.json</file>\n  </qresource>\n"
                                 "  <qresource prefix=\"/png/res\">\n");
    // Pictures drawn by hand beside the generated ones belong in the resources too.
    for (const auto &theme : themes) {
        const QDir top(QDir(root).absolutePath());
        QDirIterator it(top.filePath(theme.first + QStringLiteral("/png")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = top.relativeFilePath(it.next());
            if (!qrcFiles.contains(file))
                qrcFiles << file;
        }
    }
    qrcFiles.sort();
    for (const QString &file : qAsConst(qrcFiles))
        qrc += QStringLiteral("    <file>%1</file>\n").arg(file);
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    return writeFile(root + QStringLiteral("/zqthemes.qrc"), qrc.toUtf8()) ? 0 : 1;
}
