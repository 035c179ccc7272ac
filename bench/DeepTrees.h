#pragma once

// Peak memory of `pelnaro --report --level 1` on deep chains of folders
// against as many folders side by side, on a bare chain 100,000 deep and on
// 1,000,000 subfolders in one folder. Depths given as arguments measure only
// the chains of full folders of those depths.
int deepTreesCommand(int argc, char** argv);
