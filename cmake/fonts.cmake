# Embeds the text and icon fonts from Debian's packages, and generates the Icon enum from the icon font's names.

set(DIZUR_ROBOTO_DIR /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF CACHE PATH "The folder of Roboto-Regular.ttf")
set(DIZUR_ICON_FONT_DIR /usr/share/fonts/truetype/material-design-icons-iconfont CACHE PATH "The icon font's folder")
set(DIZUR_ICON_NAMES /usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss CACHE FILEPATH "Its names")

function(dizur_embed_fonts target)
    qt_add_resources(${target} text_fonts PREFIX /fonts BASE "${DIZUR_ROBOTO_DIR}" OPTIONS --no-compress FILES
        "${DIZUR_ROBOTO_DIR}/Roboto-Regular.ttf" "${DIZUR_ROBOTO_DIR}/Roboto-Medium.ttf"
        "${DIZUR_ROBOTO_DIR}/Roboto-Bold.ttf")
    qt_add_resources(${target} icon_font PREFIX /fonts BASE "${DIZUR_ICON_FONT_DIR}" OPTIONS --no-compress FILES
        "${DIZUR_ICON_FONT_DIR}/MaterialIcons-Regular.ttf")

    file(STRINGS "${DIZUR_ICON_NAMES}" lines REGEX "\"[a-z][a-z0-9_]*\": [0-9a-f]+")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "\"(.+)\": ([0-9a-f]+)" _ "${line}")
        set(code ${CMAKE_MATCH_2})
        string(REPLACE "_" ";" words "${CMAKE_MATCH_1}")
        set(name "")
        foreach(word IN LISTS words)
            string(SUBSTRING "${word}" 0 1 initial)
            string(SUBSTRING "${word}" 1 -1 rest)
            string(TOUPPER "${initial}" initial)
            string(APPEND name "${initial}${rest}")
        endforeach()
        if(NOT seen_${name})
            set(seen_${name} TRUE)
            string(APPEND icons "    ${name} = 0x${code},\n")
        endif()
    endforeach()
    file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/widgets/kit/icon.h" CONTENT
        "#pragma once\n\nnamespace dizur {\n\nenum class Icon : char32_t {\n    None = 0,\n${icons}};\n\n}\n")
endfunction()
