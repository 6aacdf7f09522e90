#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The widgets need a platform; the tests never need a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("test_widgets"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
