// The Plasma 5 wallpaper: the picture with the settings Plasma gives the
// wallpaper, its shaders as Qt 5 takes them (GLSL text).
import QtQuick 2.15
import "effects.js" as Effects

Item {
    EffectPicture {
        id: picture
        anchors.fill: parent
        effectName: wallpaper.configuration.Effect
        frameCap: wallpaper.configuration.FrameCap
        vertexShader: Effects.vertex
        fragmentShader: picture.effect.fragment
    }
}
