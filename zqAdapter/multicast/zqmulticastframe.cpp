#include "zqmulticastframe.h"

namespace zqmulticast {

bool frame(const multicast::Multicast &message, std::string *datagram)
{
    const size_t size = message.ByteSizeLong();
    std::string body(size, '\0');
    if (size > size_t(INT32_MAX) || !message.SerializeToArray(body.data(), int(size)))
        return false;
    datagram->assign({char(kPrefix0), char(kPrefix1)});
    datagram->append(body);
    return true;
}

bool unframe(const std::string &datagram, multicast::Multicast *message)
{
    if (datagram.size() <= 2)
        return message->ParseFromArray(nullptr, 0);
    return message->ParseFromArray(datagram.data() + 2, int(datagram.size() - 2));
}

multicast::Multicast searchRequest(const std::string &msgId, const std::string &publicKey,
                                   const std::string &manufacturer)
{
    multicast::Multicast m;
    m.add_msg_ids(msgId);
    m.set_public_key(publicKey);
    auto *search = m.mutable_search_device_request();
    search->set_search_param(kSearchParam);
    if (!manufacturer.empty()) {
        search->set_filter(true);
        search->add_manufactures(manufacturer);
        for (auto c : {multicast::DEV_CLASS_IPC, multicast::DEV_CLASS_RECORDER, multicast::DEV_CLASS_SWITCH})
            search->add_dev_classes(c);
    }
    return m;
}

multicast::Multicast command(const std::string &msgId, const std::string &publicKey, const std::string &multiId,
                             const std::string &cipher)
{
    multicast::Multicast m;
    m.add_msg_ids(msgId);
    m.set_public_key(publicKey);
    auto *pack = m.mutable_request()->add_pack_requests();
    pack->set_multi_id(multiId);
    pack->set_cipher_data(cipher);
    return m;
}

multicast::Multicast reply(const std::string &publicKey, const std::string &cipher,
                           const std::vector<std::string> &msgIds)
{
    multicast::Multicast m;
    for (const std::string &id : msgIds)
        m.add_msg_ids(id);
    m.set_public_key(publicKey);
    m.mutable_reply()->set_cipher_data(cipher);
    return m;
}

multicast::DecRequest setPassword(const std::string &password, bool syncIpcPassword, const std::string &ipcPassword)
{
    multicast::DecRequest r;
    auto *set = r.mutable_set_password();
    set->set_password(password);
    set->set_sync_ipc_pwd(syncIpcPassword);
    set->set_conn_ipc_pwd(ipcPassword);
    return r;
}

multicast::DecRequest updateInfoStep1(const std::string &username)
{
    multicast::DecRequest r;
    auto *update = r.mutable_update_info();
    update->set_username(username);
    update->mutable_device_info();
    return r;
}

multicast::DecRequest updateInfoStep2(const std::string &username, const std::string &digest,
                                      const std::string &nonce, const std::string &ip, const std::string &mask,
                                      const std::string &gateway, bool dhcp)
{
    multicast::DecRequest r;
    auto *update = r.mutable_update_info();
    update->set_username(username);
    update->set_pwd_digest(digest);
    update->set_nonce(nonce);
    auto *info = update->mutable_device_info();
    info->set_wired_ip(ip);
    info->set_wired_mask(mask);
    info->set_wired_gw(gateway);
    info->set_dhcp(dhcp);
    for (uint32_t field : {multicast::DeviceInfo::kWiredIpFieldNumber, multicast::DeviceInfo::kWiredMaskFieldNumber,
                           multicast::DeviceInfo::kWiredGwFieldNumber, multicast::DeviceInfo::kDhcpFieldNumber})
        update->add_update_fields(field);
    return r;
}

}  // namespace zqmulticast
