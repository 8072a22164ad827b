/*
 * Turns old stored credentials back into plain text. credentialOffsets() first checks and converts
 * the offsets from a setting, and its result is what decodeOldCredential() needs to undo the
 * shift.
 */
#include "cloud/OldCredentialForm.h"

#include <QByteArray>

namespace velkor::cloud {

std::optional<CredentialOffsets> credentialOffsets(const nlohmann::json& setting)
{
    if (!setting.is_array() || setting.size() != CredentialOffsets().size())
        return std::nullopt;
    CredentialOffsets offsets{};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const nlohmann::json& v = setting[i];
        // The type is tested before the value is read; a fraction such as 3.0 is refused, not
        // converted.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 255)
            return std::nullopt;
        offsets[i] = static_cast<std::uint8_t>(v.get<std::int64_t>());
    }
    return offsets;
}

std::optional<std::string> decodeOldCredential(const nlohmann::json& value, const CredentialOffsets& offsets)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    // Without the abort flag Qt would skip invalid characters and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(text), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    std::string plain;
    plain.reserve(static_cast<std::size_t>(decoded.decoded.size()));
    for (qsizetype i = 0; i < decoded.decoded.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(decoded.decoded[i]);
        const std::uint8_t offset = offsets[static_cast<std::size_t>(i) % offsets.size()];
        // With offset 7, byte 72 gives 65, while byte 5 is refused, not wrapped round to 254.
        if (byte < offset)
            return std::nullopt;
        plain.push_back(static_cast<char>(byte - offset));
    }
    return plain;
}

} // namespace velkor::cloud
