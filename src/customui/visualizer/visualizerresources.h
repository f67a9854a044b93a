#ifndef VISUALIZERRESOURCES_H
#define VISUALIZERRESOURCES_H

#include <QtGlobal>

// The visualizer's icons live in the static core library, whose resource
// initialiser the linker drops unless a widget that uses them calls it. The
// camera screens' shared buttons and the toolkit's icons come along.
inline void initVisualizerResources()
{
    Q_INIT_RESOURCE(visualizer);
    Q_INIT_RESOURCE(screens);
    Q_INIT_RESOURCE(doccamera);
    Q_INIT_RESOURCE(widgets);
}

#endif // VISUALIZERRESOURCES_H
