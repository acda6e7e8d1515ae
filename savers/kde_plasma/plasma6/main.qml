// The Plasma 6 wallpaper: the picture with the wallpaper's settings, its
// shaders baked at build time into the package's shaders folder.
import QtQuick
import org.kde.plasma.plasmoid
import "effects.js" as Effects

WallpaperItem {
    id: root

    EffectPicture {
        id: picture
        anchors.fill: parent
        effectName: root.configuration.Effect
        frameCap: root.configuration.FrameCap
        vertexShader: Qt.resolvedUrl("../shaders/" + Effects.vertex)
        fragmentShader: Qt.resolvedUrl("../shaders/" + picture.effect.fragment)
    }
}
