import QtQuick
Item { objectName: "sidebar"; property QtObject workspace }
