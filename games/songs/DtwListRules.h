#pragma once
// The song list's rules as plain values: where its rows stand, which rows
// open the jewel store, how many stars a text lights and where a drag of the
// list comes to rest.
namespace songs {

// Rows stand 155 points apart; a drag moves the selection by 150 points a row.
constexpr float kListRowSpacing = 155;
constexpr float kListDragStep = 150;
// Rows from this number on open the jewel store instead of their song.
constexpr int kFirstStoreRow = 52;
// Rows from this number on show the store row pictures.
constexpr int kFirstStorePictureRow = 120;

// The y of row i (from 1) in the rows holder: row 1 at 635.
inline float listRowY(int i) { return 790 - kListRowSpacing * i; }
inline bool rowOpensStore(int tag) { return tag >= kFirstStoreRow; }

// Lit stars for an "l_start" text: 1, 2 or 3; any other value lights none.
int litStars(const char* text);

struct DragEnd {
    float holderY = 0;  // where the rows holder rests
    int song = 1;       // the song selected, 1 … rowCount
};

// The end of a drag of `dragDelta` points (finger up is positive) that began
// with the holder at rest at `restY`; the holder is at `holderY` now and
// `song` was selected. Above the first row it snaps back to song 1; past the
// last it rests with song rowCount − 3 at the top.
DragEnd dragEnd(float restY, float holderY, float dragDelta, int song, int rowCount);

}  // namespace songs
