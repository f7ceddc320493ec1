// The settings file: the values the program reads from it, and values written
// back into it, which must read as they were written.
#include "FuzzInput.h"

#include "app/IniFile.h"
#include "app/SettingsLocation.h"
#include "common/Errors.h"

#include <cstdlib>
#include <optional>

namespace {

const QString kKeys[] = {
    QStringLiteral("eDataDir.text"),         QStringLiteral("ePdfDir.text"), QStringLiteral("eARPath.text"),
    QStringLiteral("cbExcelFormat.checked"), QStringLiteral("TfMain.Top"),   QStringLiteral("rgSensor.ItemIndex"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    th::fuzz::FuzzInput input(data, size);
    const QString &key = kKeys[input.byte() % std::size(kKeys)];
    const int number = static_cast<std::int16_t>(input.word());
    const QString path = input.restAsFile();
    const QString section = th::kSettingsSection;

    std::optional<th::IniFile> opened;
    try {
        opened.emplace(path);
    } catch (const th::Error &) {
        return 0; // a file too large to be settings is refused with its message
    }
    th::IniFile &ini = *opened;
    for (const QString &k : kKeys) {
        (void)ini.readInteger(section, k, 0);
        (void)ini.readBool(section, k, false);
        (void)ini.readReal(section, k, 0.5);
        if (ini.readString(section, k, {}).size() > th::IniFile::kMaxStringLength)
            std::abort();
    }
    (void)th::parseIniInteger(QString::fromUtf8(input.rest().left(64)));

    try {
        ini.writeInteger(section, key, number);
        if (ini.readInteger(section, key, number + 1) != number
            || th::IniFile(path).readInteger(section, key, number + 1) != number)
            std::abort();
        const QString text = QString::fromUtf8(input.rest().left(80)).simplified();
        ini.writeString(section, key, text);
        if (th::IniFile(path).readString(section, key, {}) != text)
            std::abort();
    } catch (const th::Error &) {
    }
    return 0;
}
