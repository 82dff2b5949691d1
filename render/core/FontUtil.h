#pragma once
// The text renderer's process-wide list of 3D labels. Only the label records
// exist so far: producers (the ruler) replace the list, nothing draws it yet.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class FontUtil
{
public:
    // One label lying in 3D: drawn along `right` with its glyphs' up along
    // `up`. Horizontal alignment 0: the text ends at the anchor, 1: centred,
    // 2: starts at it; vertical 0: below the anchor, 1: centred, 2: above.
    struct Text3D
    {
        glm::vec3 anchor{0.0f};
        std::string text;
        glm::vec3 colour{1.0f};
        int horizontalAlign = 0;
        int verticalAlign = 0;
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 0.0f, 1.0f};
    };

    // The program's one text renderer, null until the first user makes it.
    static inline FontUtil* instance = nullptr;

    // The existing instance, made on first use (user-interface thread only).
    static FontUtil& get()
    {
        if (!instance)
            instance = new FontUtil();
        return *instance;
    }

    std::vector<Text3D> texts3D;
};
