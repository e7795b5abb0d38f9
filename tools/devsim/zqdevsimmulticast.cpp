#include "zqdevsimmulticast.h"

#include "zqdevsimdevice.h"
#include "zqdevsimserver.h"
#include "zqmulticastframe.h"

#include <json/json.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <arpa/inet.h>
#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The device's LAN search answer in the multicast form.
multicast::DecReply searchReply(const zqdevsimdevice &d, bool activated)
{
    const Json::Value a = d.searchAnswer();
    multicast::DecReply reply;
    reply.set_multi_id("mc-" + d.mac());
    auto *search = reply.mutable_search_device();
    multicast::DeviceInfo *info = search->mutable_device_info();
    info->set_dev_type(a["device type"].asString());
    info->set_software_version(a["device version"].asString());
    info->set_dev_name(a["device name"].asString());
    info->set_mac(d.mac());
    info->set_manufacture(a["manufacture"].asString());
    info->set_p2pid(d.p2pId());
    info->set_channel_num(uint32_t(d.config().channels));
    info->set_analog_num(uint32_t(d.config().analogChannels));
    info->set_dev_class(d.config().kind == "recorder" ? multicast::DEV_CLASS_RECORDER : multicast::DEV_CLASS_IPC);
    info->set_activated(activated);
    info->set_wired_ip(a["ip"].asString());
    info->set_wired_mask(a["netmask"].asString());
    info->set_wired_gw(a["gateway"].asString());
    info->set_http_port(uint32_t(d.httpPort()));
    info->set_media_port(uint32_t(d.mediaPort()));
    info->set_net_modifiable(true);
    auto *rule = search->mutable_device_info_limit()->mutable_password_rule();
    rule->set_min_length(8);
    rule->set_max_length(32);
    rule->set_combination_num(2);
    for (auto c : {multicast::CHAR_TYPE_LETTER, multicast::CHAR_TYPE_DIGIT, multicast::CHAR_TYPE_SPECIAL})
        rule->add_char_types(c);
    rule->set_special_character_set("!@#$%^&*");
    return reply;
}
}  // namespace

zqdevsimmulticast::~zqdevsimmulticast()
{
    stop();
}

bool zqdevsimmulticast::start(int port, const std::vector<std::string> &interfaces,
                              std::shared_ptr<zqdevsimmcastcipher> cipher, deviceList devices, std::string *error)
{
    m_devices = std::move(devices);
    m_cipher = std::move(cipher);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(uint16_t(port));
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        *error = "multicast port " + std::to_string(port) + " is not free";
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    for (const std::string &i : interfaces) {
        ip_mreq join{};
        if (::inet_pton(AF_INET, zqmulticast::kGroup, &join.imr_multiaddr) != 1 ||
            ::inet_pton(AF_INET, i.c_str(), &join.imr_interface) != 1 ||
            ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof join) != 0) {
            *error = "cannot join the multicast search group on " + i;
            ::close(fd);
            return false;
        }
    }
    m_udp.start(fd, "multicast", [this](int fd, const std::string &datagram, const sockaddr_in &from) {
        answer(fd, datagram, from);
    });
    return true;
}

void zqdevsimmulticast::stop()
{
    m_udp.stop();
}

void zqdevsimmulticast::answer(int fd, const std::string &datagram, const sockaddr_in &from)
{
    multicast::Multicast request;
    if (!zqmulticast::unframe(datagram, &request) || !m_cipher)
        return;
    auto send = [&](int device, const multicast::DecReply &plain) {
        std::string sealed;
        std::string out;
        if (!m_cipher->seal(device, request.public_key(), plain.SerializeAsString(), &sealed) ||
            !zqmulticast::frame(zqmulticast::reply(m_cipher->publicKey(device), sealed,
                                                   {request.msg_ids().begin(), request.msg_ids().end()}),
                                &out))
            return;
        ::sendto(fd, out.data(), out.size(), 0, reinterpret_cast<const sockaddr *>(&from), sizeof from);
    };
    if (request.body_case() == multicast::Multicast::kSearchDeviceRequest) {
        for (zqdevsimdevice *d : m_devices())
            send(d->index(), searchReply(*d, stateOf(*d).activated));
        return;
    }
    if (request.body_case() != multicast::Multicast::kRequest)
        return;
    // A command goes out on every interface of the client; a device that hears it twice acts once.
    for (const std::string &id : request.msg_ids()) {
        if (std::find(m_seenCommands.begin(), m_seenCommands.end(), id) != m_seenCommands.end())
            return;
    }
    for (const std::string &id : request.msg_ids())
        m_seenCommands.push_back(id);
    while (m_seenCommands.size() > kSeenCommands)
        m_seenCommands.pop_front();
    for (const auto &pack : request.request().pack_requests()) {
        for (zqdevsimdevice *d : m_devices()) {
            std::string plain;
            multicast::DecRequest command;
            multicast::DecReply reply;
            if ("mc-" + d->mac() != pack.multi_id() ||
                !m_cipher->open(d->index(), request.public_key(), pack.cipher_data(), &plain) ||
                !command.ParseFromString(plain) || !this->command(*d, command, &reply))
                continue;
            reply.set_multi_id(pack.multi_id());
            send(d->index(), reply);
        }
    }
}

zqdevsimmulticast::state &zqdevsimmulticast::stateOf(const zqdevsimdevice &device)
{
    auto it = m_states.find(device.index());
    if (it == m_states.end()) {
        it = m_states.emplace(device.index(), state()).first;
        it->second.activated = device.config().activated;
    }
    return it->second;
}

bool zqdevsimmulticast::command(zqdevsimdevice &device, const multicast::DecRequest &request,
                                multicast::DecReply *reply)
{
    state &s = stateOf(device);
    if (request.operation_case() == multicast::DecRequest::kSetPassword) {
        const std::string &password = request.set_password().password();
        int classes = 0;
        for (const char *set : {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", "0123456789", "!@#$%^&*"})
            classes += password.find_first_of(set) != std::string::npos;
        multicast::SetPasswordResult result = multicast::SET_PWD_OK;
        if (s.activated)
            result = multicast::SET_PWD_CHECK_ERROR;
        else if (password.size() < 8 || password.size() > 32 || classes < 2)
            result = multicast::SET_PWD_RULE_NOT_MET;
        else if (password == "abcd1234" || password == "password1")
            result = multicast::SET_PWD_WEAK_PWD_DICT;
        if (result == multicast::SET_PWD_OK) {
            s.activated = true;
            s.password = password;
            device.addLog("multicast activation");
        }
        reply->mutable_set_password()->set_result(result);
        return true;
    }
    if (request.operation_case() != multicast::DecRequest::kUpdateInfo)
        return false;
    const multicast::DecRequest::UpdateInfo &update = request.update_info();
    auto *answer = reply->mutable_update_info();
    if (update.pwd_digest().empty()) {
        unsigned char nonce[16];
        RAND_bytes(nonce, sizeof nonce);
        s.nonce.assign(reinterpret_cast<const char *>(nonce), sizeof nonce);
        answer->set_nonce(s.nonce);
        return true;
    }
    std::string password = s.password;
    const bool known = password.empty() ? device.passwordOf(update.username(), password)
                                        : update.username() == "admin";
    const std::string proof = password + s.nonce;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(proof.data()), proof.size(), digest);
    const bool fresh = !s.nonce.empty() && update.nonce() == s.nonce;
    s.nonce.clear();  // one step 2 per nonce
    if (!known || !fresh ||
        update.pwd_digest() != std::string(reinterpret_cast<const char *>(digest), sizeof digest)) {
        answer->set_result(multicast::UPDATE_AUTH_FAILED);
        return true;
    }
    const multicast::DeviceInfo &info = update.device_info();
    for (uint32_t field : update.update_fields()) {
        if (field == multicast::DeviceInfo::kWiredIpFieldNumber)
            device.setNetworkSetting("ip", info.wired_ip());
        else if (field == multicast::DeviceInfo::kWiredMaskFieldNumber)
            device.setNetworkSetting("netmask", info.wired_mask());
        else if (field == multicast::DeviceInfo::kWiredGwFieldNumber)
            device.setNetworkSetting("gateway", info.wired_gw());
    }
    device.addLog("multicast network change");
    answer->set_result(multicast::UPDATE_OK);
    return true;
}
