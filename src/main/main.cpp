#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QUrl>
Q_IMPORT_QML_PLUGIN(Quorline_MainPlugin)
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quorline/Main/MainWindow.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  return app.exec();
}
