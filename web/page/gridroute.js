// gridroute's page: the program's two questions, asked in the page. The answers reach the program
// as its standard input; ?maze=N&detail=D in the address answers them and starts at once (a start
// puts the answers there). A grid map the user picks becomes the maze the first answer names, by
// the same code as `mazegen --from-map`.
'use strict';

(function () {
  const page = window.viewerPage;
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  let mapTool = null;

  page.autoStart = () => params.has('maze') && params.has('detail');
  page.input = () => $('maze').value.trim() + '\n' + $('detail').value.trim() + '\n';

  // The maze the program will load, and the tile size it will build the board with, as it reads
  // its answers (a number out of range gives maze 2 and level of detail 0.5).
  function answered() {
    const maze = parseInt($('maze').value, 10);
    const detail = parseFloat($('detail').value);
    return {
      maze: maze >= 2 && maze <= 6 ? maze : 2,
      detail: detail >= 0.25 && detail <= 3.5 ? detail : 0.5,
    };
  }

  // The map picked now, if any, as the maze the answers name; a map the reader refuses is not
  // used, and its message says why.
  page.beforeStart = async function () {
    const input = $('gridmap');
    $('mapline').textContent = '';
    if (!input.files.length) return;
    const file = input.files[0];
    if (!mapTool) mapTool = await window.start_maptool({ locateFile: (p) => p });
    const bytes = new Uint8Array(await file.arrayBuffer());
    const name = file.name.replace(/[\/]/g, '_');
    mapTool.FS.writeFile(name, bytes);
    const { maze, detail } = answered();
    const answer = mapTool.ccall('web_map_maze', 'string', ['string', 'string', 'number'],
                                 [name, name, detail]);
    mapTool.FS.unlink(name);
    const firstLine = answer.slice(0, answer.indexOf('\n'));
    if (firstLine.startsWith('error: ')) {
      $('mapline').textContent = firstLine.slice(7);
      return;
    }
    const obj = new TextEncoder().encode(answer.slice(answer.indexOf('\n') + 1));
    page.chosen['maze' + maze + '.obj'] = obj;
    $('mapline').textContent = `${name} as maze${maze}.obj, level of detail ${detail}. ${firstLine}`;
  };
})();
