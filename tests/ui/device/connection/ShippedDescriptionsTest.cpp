// The diagnosis and parameter descriptions the program ships beside itself:
// both load from "config/", every diagnosis element lands in a section,
// every icon it names is among the resources, and the parameter page gets
// its three fixed pages with the action rows.

#include "tests/machine/support/LinkTestSupport.h"
#include "ui/device/connection/ControlEquipmentDiagnosis.h"
#include "ui/device/connection/ControlParameterSettings.h"

#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(ShippedDescriptions, DiagnosisElementsAndIcons)
{
    link_test::LogCapture log;
    ControlEquipmentDiagnosis page;
    EXPECT_FALSE(log.contains("Cannot open interface_config.json"));
    EXPECT_FALSE(log.contains("belongs to unknown section"));
    ASSERT_FALSE(page.sections().isEmpty());
    for (const JsonSectionConfig& section : page.sections())
        for (const JsonItemConfig& item : section.items) {
            EXPECT_FALSE(item.machine.isEmpty()) << item.id.toStdString();
            if (!item.icon.isEmpty()) {
                EXPECT_TRUE(QFile::exists(":/images/diagnose/" + item.icon))
                    << item.icon.toStdString();
            }
        }
    for (const char* lamp : {"bluelight.svg", "graylight.svg", "tip.svg"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/diagnose/") + lamp)) << lamp;
    for (int model = 0; model <= 6; ++model) {
        page.initUiForModel(model);
        EXPECT_FALSE(page.widgets().isEmpty()) << model;
    }
}

TEST(ShippedDescriptions, ParameterPages)
{
    link_test::LogCapture log;
    ControlParameterSettings page;
    EXPECT_FALSE(log.contains("Failed to open config.json"));
    QStringList names;
    for (QPushButton* button : page.pageButtons())
        names << button->text();
    EXPECT_EQ(names, QStringList({"Basic", "Advanced", "Restore"}));
    for (const char* key : {"wifi.machine_name", "atc.vision.enable", "restore", "default"})
        EXPECT_TRUE(page.rows().contains(key)) << key;
}
