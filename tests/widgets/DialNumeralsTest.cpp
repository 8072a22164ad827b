// The printed numerals of the two analog dials, measured as drawn: the ink of no two numerals of one scale
// touches, whatever the maximum rpm, sweep or unit.

#include "InstrumentFixture.h"

#include "platform/DisplayText.h"
#include "widgets/UIControl_Speedo.h"
#include "widgets/UIControl_Tacho.h"

#include <QFontMetricsF>

#include <string>
#include <vector>

namespace velkor::widgets {
namespace {

class DialNumeralsTest : public testing::InstrumentTest
{
protected:
    /// The ink of a numeral in the scale layer: its glyphs' width (times its horizontal scale) and height.
    QRectF ink(const platform::DisplayText& t) const
    {
        const QRectF glyphs = QFontMetricsF(display.font(t.font(), 100)).tightBoundingRect(t.text());
        const double k = t.size() / 100;
        const double w = glyphs.width() * k * t.xScale();
        const double h = glyphs.height() * k * t.yScale();
        return {t.x() - w / 2, t.y() - h / 2, w, h};
    }

    void expectApart(const DialScaleDrawing& scale)
    {
        const std::vector<platform::DisplayText*>& numerals = scale.numerals();
        ASSERT_FALSE(numerals.empty());
        for (std::size_t i = 0; i < numerals.size(); ++i)
            for (std::size_t j = i + 1; j < numerals.size(); ++j)
                EXPECT_FALSE(ink(*numerals[i]).intersects(ink(*numerals[j])))
                    << numerals[i]->text().toStdString() << " touches " << numerals[j]->text().toStdString();
    }
};

TEST_F(DialNumeralsTest, TachometerNumeralsStayApart)
{
    UIControl_Tacho* tacho = UIControl_Tacho::create(root, instrumentContext(), 0, 0);
    for (const double maxRpm : {8000.0, 7500.0, 9500.0, 12000.0, 12500.0, 16000.0, 19000.0}) {
        SCOPED_TRACE(maxRpm);
        telemetry.maxRPM = maxRpm;
        tacho->update(telemetry, false, false);
        expectApart(tacho->scaleDrawing());
    }
}

TEST_F(DialNumeralsTest, SpeedometerNumeralsStayApartInBothUnitsAndSweeps)
{
    for (const bool mph : {false, true}) {
        config.setToggle(keys::UseMph, mph);
        for (const double sweep : {228.0, UIControl_Speedo::kDefaultSweep}) {
            SCOPED_TRACE(std::to_string(sweep) + (mph ? " mph" : " km/h"));
            UIControl_Speedo* speedo = UIControl_Speedo::create(root, instrumentContext(), 0, 0, sweep);
            expectApart(speedo->scaleDrawing());
            const platform::DisplayText* last = speedo->scaleDrawing().numerals().back();
            EXPECT_GE(last->xScale(), 0.8) << "narrowed, not crushed";
        }
    }
}

} // namespace
} // namespace velkor::widgets
