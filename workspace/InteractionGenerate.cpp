// The generation members hand each operation to the facade's
// ToolpathGeneration.
#include "workspace/Interaction.h"

#include "workspace/ToolpathGeneration.h"

// Passes each operation to the ToolpathGeneration member for its kind and returns that member's
// answer unchanged, so result codes are neither translated nor checked here. Pointers are
// forwarded without a null test. The remaining members ask about an operation instead of
// generating it, and give their answers as text, lists or output arguments.
int Interaction::generateContourPath(Contour2DPath* path)
{
    return generation->contour2D(path);
}

int Interaction::generate2DPocketPath(Pocket2DPath* path)
{
    return generation->pocket2D(path);
}

int Interaction::generate2DDrillPath(Drill2DPath* path)
{
    return generation->drill2D(path);
}

int Interaction::generate3DReliefPath(Relief3DPath* path)
{
    return generation->relief3D(path);
}

int Interaction::generate3DPocketPath(Pocket3DPath* path)
{
    return generation->pocket3D(path);
}

// The unnamed bool is not forwarded, so both values give the same run.
int Interaction::generate2DChamferPath(Chamfer2DPath* path, bool)
{
    return generation->chamfer2D(path);
}

// Here the flag does reach the generation, and meshes is passed by reference, so the callee can
// change the caller's list.
int Interaction::generate3DChamferPath(Chamfer3DPath* path, bool flag, std::vector<Mesh*>& meshes)
{
    return generation->chamfer3D(path, flag, meshes);
}

int Interaction::generate3DContourPath(Contour3DPath* path, bool)
{
    return generation->contour3D(path);
}

int Interaction::generate3DDrillPath(Drill3DPath* path, bool flag)
{
    return generation->drill3D(path, flag);
}

// The two lists are output arguments, kept apart so that the caller can tell refusals from notes.
void Interaction::drill3DFindings(Drill3DPath* path, QStringList& refusals, QStringList& notes)
{
    generation->drill3DFindings(path, refusals, notes);
}

// The text is the return value; the two depths travel through the pointers, which are handed on as
// they are.
QString Interaction::drill3DDeepestHole(Drill3DPath* path, double* tipDepth, double* inMaterial)
{
    return generation->drill3DDeepestHole(path, tipDepth, inMaterial);
}

QString Interaction::drill2DNote(Drill2DPath* path)
{
    return generation->drill2DNote(path);
}

QStringList Interaction::thread3DNoHoleRefusals(Thread3DPath* path)
{
    return generation->thread3DNoHoleRefusals(path);
}

int Interaction::generate2DThreadPath(Thread2DPath* path, bool)
{
    return generation->thread2D(path);
}

int Interaction::generate3DThreadPath(Thread3DPath* path, bool)
{
    return generation->thread3D(path);
}

int Interaction::generate2DVToolPath(VToolPath* path)
{
    return generation->vCarve(path);
}

// Takes no operation, so a caller cannot choose here which one the answer is about.
CarveDepthStop Interaction::vToolDepthStop()
{
    return generation->vCarveDepthStop();
}

int Interaction::generateRotationReliefPath(RotationReliefPath* path)
{
    return generation->rotaryRelief(path);
}

// Accepts the same operation type as generateRotationReliefPath; the caller picks the variant by
// the member it calls.
int Interaction::generateToolPath4dPath(RotationReliefPath* path)
{
    return generation->rotaryRelief4d(path);
}

int Interaction::generateTangentialCutPath(TangentialCutPath* path)
{
    return generation->tangentialCut(path);
}

int Interaction::generateLaserVectorPath(LaserVectorPath* path)
{
    return generation->laserVector(path);
}

int Interaction::generateLaserImagePath(LaserImagePath* path)
{
    return generation->laserImage(path);
}
