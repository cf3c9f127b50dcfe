/*
 * Runs the sample workshop as a program of its own, with its data in memory, until it is stopped.
 * It prints the address and the login, then serves from Qt's event loop.
 */
#include "sample/sample_workshop.h"

#include <QGuiApplication>
#include <QTimer>

#include <iostream>

using namespace dizur;

int main(int argc, char** argv)
{
    // Must be set before the application object, which loads the platform plugin; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    try {
        // Without an argument, or with one that is no port number, this is 0, the constructor's
        // own default.
        SampleWorkshop workshop(SampleWorkshop::Content::Sample, application.arguments().value(1).toUShort());
        workshop.setFaultHandler([](const QString& fault) { std::cerr << fault << std::endl; });

        // Nobody reads the record here, and it holds every upload.
        QTimer tidy;
        QObject::connect(&tidy, &QTimer::timeout, [&] { workshop.forgetRequests(); });
        tidy.start(10'000);

        std::cout << "Address:   " << workshop.url() << "\nUser name: " << SampleWorkshop::username
                  << "\nPassword:  " << SampleWorkshop::password << "\nChanges last until you stop it with Ctrl+C."
                  << std::endl;
        return application.exec();
    } catch (const Error& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
}
