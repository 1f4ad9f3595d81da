// streamview's page: the field the particles follow: the shipped one, one of flowgen's classic
// fields, or the way through a maze or map of the user's to a goal, made in the page by flowgen's
// own code.
'use strict';

(function () {
  const page = window.viewerPage;
  const $ = (id) => document.getElementById(id);
  let flowTool = null;

  // The way through the user's maze or map to the goal typed (flowgen INPUT with --goal and
  // --tile-size); the file keeps its name, which tells an OBJ maze from a map.
  function mazeField() {
    const input = $('mazefile');
    if (!input.files.length) {
      $('fieldline').textContent = 'choose a maze or map file first';
      return;
    }
    return input.files[0].arrayBuffer().then((buffer) => {
      const name = '/' + input.files[0].name.replace(/[\/]/g, '_');
      flowTool.FS.writeFile(name, new Uint8Array(buffer));
      const tileSize = parseFloat($('tilesize').value);
      if (!(tileSize >= 0.05 && tileSize <= 100)) {
        $('fieldline').textContent = 'the level of detail takes 0.05 to 100';
        return;
      }
      const goal = $('goal').value.trim().match(/^(-?\d+),(-?\d+)$/);
      const answer = flowTool.ccall('web_maze_field', 'string',
        ['string', 'number', 'number', 'number', 'number'],
        [name, tileSize, goal ? 1 : 0, goal ? +goal[1] : 0, goal ? +goal[2] : 0]);
      flowTool.FS.unlink(name);
      if (answer) {
        $('fieldline').textContent = answer.slice('error: '.length);
        return;
      }
      page.chosen['32_sample4.tga'] = flowTool.FS.readFile('/field.tga');
      $('fieldline').textContent = `the way through ${name.slice(1)} to ` +
        (goal ? `cell (${goal[1]}, ${goal[2]})` : 'its last free cell') + ', as 32_sample4.tga';
    });
  }

  page.beforeStart = async function () {
    const choice = $('field').value;
    if (choice === 'shipped') {
      delete page.chosen['32_sample4.tga'];
      $('fieldline').textContent = '';
      return;
    }
    if (choice === 'own') return;  // the file picked below, if any
    if (!flowTool) flowTool = await window.start_flowtool({ locateFile: (p) => p });
    if (choice === 'maze') {
      await mazeField();
      return;
    }
    const name = choice === 'uniform' ? 'uniform:' + $('degrees').value.trim() : choice;
    const side = parseInt($('side').value, 10);
    const answer = flowTool.ccall('web_classic_field', 'string', ['string', 'number'], [name, side]);
    if (answer) {
      $('fieldline').textContent = answer.slice('error: '.length);
      return;
    }
    page.chosen['32_sample4.tga'] = flowTool.FS.readFile('/field.tga');
    $('fieldline').textContent = `field ${name}, ${side} x ${side} cells, as 32_sample4.tga`;
  };
})();
