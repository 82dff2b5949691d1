#pragma once
// How a collaborator of the facade is handed a part of the 3D workspace (its
// scene, an engine): as an answer asked each time it is used, not as a
// pointer kept. The facade is made before the workspace's view, a view made
// later brings its own scene and engines, and opening a project replaces
// the scene, so a collaborator keeps the question. Without an answer, or
// while the workspace has none, it gives null, and the collaborator does
// what it does without a workspace. The facade answers from the workspace
// it fronts; a test answers from a scene of its own.

#include <functional>
#include <type_traits>
#include <utility>

template <class T> class Reach
{
public:
    Reach() = default;
    // Anything callable without arguments that gives a T*.
    template <class Answer, class = std::enable_if_t<!std::is_same_v<std::decay_t<Answer>, Reach> &&
                                                     std::is_invocable_r_v<T*, Answer&>>>
    Reach(Answer answer) : answer(std::move(answer))
    {
    }

    T* operator()() const { return answer ? answer() : nullptr; }

private:
    std::function<T*()> answer;
};
