/*
 * Exercises a draw list without a renderer: triangles and quads go in, and the tests read back the
 * vertices, indices and batches they became. Textures are registered in the same list but live
 * apart from the geometry, from AddTexture through ReleaseTexture to the one-time handover by
 * TakeReleasedTextures. Id 0 stands for no texture and is also what a refused AddTexture returns.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/render/DrawList.h"

namespace glowwood {
namespace {

std::array<Vertex, 3> Tri(float x) {
    return {Vertex{{x, 0}, {}, {}}, Vertex{{x + 1, 0}, {}, {}}, Vertex{{x, 1}, {}, {}}};
}
constexpr int kTri[3] = {0, 1, 2};

TEST(DrawListTest, BatchesFollowTextureChangesWithIndicesRelativeToTheBatch) {
    DrawList list;
    const std::vector<std::uint8_t> pixel = {255, 255, 255, 255};
    const TextureId tex = list.AddTexture(1, 1, pixel);
    ASSERT_NE(tex, 0u);

    list.AddTriangles(Tri(0), kTri);
    list.AddTriangles(Tri(2), kTri);  // same (no) texture: same batch
    list.AddQuad(tex, {5, 5}, {2, 2});
    list.AddTriangles(Tri(9), kTri);

    // Batches keep submission order: the last triangle has the first batch's texture but cannot
    // join it across the quad.
    ASSERT_EQ(list.Batches().size(), 3u);
    const DrawBatch& first = list.Batches()[0];
    EXPECT_EQ(first.vertexCount, 6);
    EXPECT_EQ(first.indexCount, 6);
    EXPECT_EQ(list.Indices()[first.firstIndex + 3], 3);  // second call offset within the batch
    const DrawBatch& quad = list.Batches()[1];
    EXPECT_EQ(quad.texture, tex);
    // Vertices count on through the list, so the quad starts after 2 * 3 = 6, while its indices
    // restart at 0.
    EXPECT_EQ(quad.firstVertex, 6);
    EXPECT_EQ(quad.vertexCount, 4);
    EXPECT_EQ(list.Indices()[quad.firstIndex], 0);
    EXPECT_EQ(list.Batches()[2].texture, 0u);
    EXPECT_EQ(list.TriangleCount(), 5);
    // The quad's corners carry the texture corners.
    EXPECT_EQ(list.Vertices()[6].uv, glm::vec2(0, 0));
    // Vertex 8 is the quad's third, the corner opposite its origin: 5 + 2 = 7 on both axes.
    EXPECT_EQ(list.Vertices()[8].pos, glm::vec2(7, 7));
    EXPECT_EQ(list.Vertices()[8].uv, glm::vec2(1, 1));
}

TEST(DrawListTest, RejectsIndicesOutOfRangeAndIgnoresATrailingPartialTriangle) {
    DrawList list;
    const auto tri = Tri(0);
    // With three vertices the highest valid index is 2; one bad index drops the whole call.
    const int bad[3] = {0, 1, 3};
    list.AddTriangles(tri, bad);
    const int negative[3] = {0, -1, 2};
    list.AddTriangles(tri, negative);
    EXPECT_TRUE(list.Empty());

    const int fourIndices[4] = {0, 1, 2, 0};
    list.AddTriangles(tri, fourIndices);
    EXPECT_EQ(list.TriangleCount(), 1);
}

TEST(DrawListTest, TexturesOutliveClearUntilReleasedAndIdsAreNotReused) {
    DrawList list;
    const TextureId a = list.AddTexture(2, 1, std::vector<std::uint8_t>(8, 7));
    list.AddQuad(a, {0, 0}, {2, 1});
    list.Clear();
    EXPECT_TRUE(list.Empty());
    ASSERT_NE(list.FindTexture(a), nullptr);
    EXPECT_EQ(list.FindTexture(a)->width, 2);

    list.ReleaseTexture(a);
    list.ReleaseTexture(a);  // twice: nothing more happens
    list.ReleaseTexture(0);
    EXPECT_EQ(list.FindTexture(a), nullptr);
    EXPECT_EQ(list.TakeReleasedTextures(), std::vector<TextureId>{a});
    EXPECT_TRUE(list.TakeReleasedTextures().empty());

    const TextureId b = list.AddTexture(1, 1, std::vector<std::uint8_t>(4, 0));
    EXPECT_NE(b, a);
    EXPECT_EQ(list.TextureCount(), 1);
}

TEST(DrawListTest, AddTextureRefusesSizesThatDoNotMatchThePixels) {
    DrawList list;
    EXPECT_EQ(list.AddTexture(2, 2, std::vector<std::uint8_t>(15)), 0u);
    EXPECT_EQ(list.AddTexture(0, 2, {}), 0u);
    // The product -1 * -1 * 4 matches the 4 bytes given, so comparing sizes alone would let this
    // through.
    EXPECT_EQ(list.AddTexture(-1, -1, std::vector<std::uint8_t>(4)), 0u);
    EXPECT_EQ(list.TextureCount(), 0);
}

}  // namespace
}  // namespace glowwood
