// Grids without a column header: the user cannot widen their columns, so the grid keeps each as
// wide as its widest cell.
#pragma once

class QTableView;

// How much of its columns a grid shows in its form.
enum class TGridRoom {
    AllColumns, // the grid is at least as wide as all of its columns: the form grows with them
    Scrolls,    // the grid keeps the width its form gives it and scrolls sideways
};

// From now on, whenever a cell's text or the grid's font changes, each column is widened to its
// widest cell (a column never becomes narrower than its form made it). A grid of AllColumns asks
// its form's layout for the room of all of them. A second call does nothing more.
void KeepColumnsWhole(QTableView& grid, TGridRoom room);
