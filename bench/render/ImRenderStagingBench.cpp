// One frame of gizmo-sized immediate-mode drawing staged on the CPU: 5 000
// lines and 10 000 triangles into the batch renderer, and in the same run
// the same primitives into a Dear ImGui draw list (lines 3 pixels wide, as
// the batches draw them). Its own main prints both times and their ratio.
#include "bench/support/RatioReporter.h"
#include "render/gizmo/ImRender.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdio>

namespace {

constexpr int kLines = 5000;
constexpr int kTriangles = 10000;

void BM_ImRenderStaging(benchmark::State& state)
{
    ImRender::RenderCommand::Init();
    const glm::vec4 colour(1.0f, 0.5f, 0.0f, 1.0f);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            const auto x = static_cast<float>(i % 1000);
            ImRender::RenderCommand::DrawLine({x, 0.0f, 0.0f}, {x, 100.0f, 5.0f}, colour);
        }
        for (int i = 0; i < kTriangles; ++i) {
            const auto x = static_cast<float>(i % 1000);
            ImRender::RenderCommand::DrawTriangle({x, 0.0f, 0.0f}, {x + 1.0f, 0.0f, 0.0f},
                                                  {x, 1.0f, 2.0f}, colour);
        }
        benchmark::DoNotOptimize(ImRender::RenderCommand::s_TriangleVertexBuffer->data.get());
        // Without a context a flush only empties the batches.
        ImRender::RenderCommand::Flush(nullptr);
    }
    ImRender::RenderCommand::Release();
    state.counters["primitives"] = kLines + kTriangles;
}

void BM_ImDrawListStaging(benchmark::State& state)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 1024.0f);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::NewFrame(); // fills the shared draw-list data
    ImDrawList list(ImGui::GetDrawListSharedData());
    const ImU32 colour = IM_COL32(255, 128, 0, 255);
    for (auto _ : state) {
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(io.Fonts->TexID);
        for (int i = 0; i < kLines; ++i) {
            const auto x = static_cast<float>(i % 1000);
            list.AddLine(ImVec2(x, 0.0f), ImVec2(x, 100.0f), colour, 3.0f);
        }
        for (int i = 0; i < kTriangles; ++i) {
            const auto x = static_cast<float>(i % 1000);
            list.AddTriangleFilled(ImVec2(x, 0.0f), ImVec2(x + 1.0f, 0.0f), ImVec2(x, 1.0f),
                                   colour);
        }
        benchmark::DoNotOptimize(list.VtxBuffer.Data);
    }
    list._ClearFreeMemory();
    ImGui::EndFrame();
    ImGui::DestroyContext(context);
    state.counters["primitives"] = kLines + kTriangles;
}

} // namespace

BENCHMARK(BM_ImRenderStaging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImDrawListStaging)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_ImRenderStaging");
    const double theirs = reporter.timeOf("BM_ImDrawListStaging");
    if (ours > 0.0 && theirs > 0.0)
        std::printf("batch renderer %.1f us/frame, ImGui draw list %.1f us/frame, ratio "
                    "batches / draw list %.3f\n",
                    ours, theirs, ours / theirs);
    // The rows of the run's summary table.
    reporter.summarize("batch renderer staging vs ImGui draw list", "BM_ImRenderStaging",
                       "BM_ImDrawListStaging");
    benchmark::Shutdown();
    return 0;
}
