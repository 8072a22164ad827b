#pragma once

#include <QString>

namespace velkor::platform {

/// Which face a text uses: the platform's regular or bold system font, an installed family, or a font
/// file among the assets ("fonts/dash2.ttf"). Resolved to a Qt font by DisplayContext.
class Font
{
public:
    enum class Kind
    {
        System,
        SystemBold,
        Family,
        File
    };

    /// The bold system font, the app's default.
    Font() = default;

    static Font system() { return Font(Kind::System, {}); }
    static Font systemBold() { return Font(Kind::SystemBold, {}); }
    static Font family(QString name) { return Font(Kind::Family, std::move(name)); }
    static Font file(QString assetPath) { return Font(Kind::File, std::move(assetPath)); }

    /// The font a stored setting names: "systemFont", "systemFontBold", or the path of a font file.
    static Font fromSetting(const QString& value)
    {
        if (value == QLatin1String("systemFont"))
            return system();
        if (value.isEmpty() || value == QLatin1String("systemFontBold"))
            return systemBold();
        return file(value);
    }

    Kind kind() const { return kind_; }
    /// The family name or asset path; empty for the system fonts.
    const QString& name() const { return name_; }

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(Kind kind, QString name) : kind_(kind), name_(std::move(name)) {}

    Kind kind_ = Kind::SystemBold;
    QString name_;
};

} // namespace velkor::platform
