// streamview's page: the field the particles follow: the shipped one, one of flowgen's classic
// fields, the way through a maze or map of the user's to a goal, made in the page by flowgen's
// own code, or the user's own image. The form shows the settings of the chosen field only; a
// field that cannot be made is not used (the shipped one is), and the page says why.
'use strict';

(function () {
  const page = window.viewerPage;
  const $ = (id) => document.getElementById(id);
  let flowTool = null;

  // Over this many cells a side, a field draws under 10 frames a second on common machines
  // (streamview draws every cell's arrow as a batch of its own, each frame), and the page answers
  // slowly while it runs: the page asks before starting one.
  const smoothSide = 64;

  // Which settings each field uses.
  const settings = {
    shipped: [], vortex: ['side'], source: ['side'], sink: ['side'], saddle: ['side'],
    'double-gyre': ['side'], uniform: ['side', 'degrees'], maze: ['mazefile', 'goal', 'tilesize'],
    own: ['ownfile'],
  };
  function showSettings() {
    const shown = settings[$('field').value] || [];
    for (const label of document.querySelectorAll('#field-box [data-setting]')) {
      label.hidden = !shown.includes(label.dataset.setting);
    }
    const side = parseInt($('side').value, 10);
    $('sidewarning').hidden = !(shown.includes('side') && side > smoothSide);
  }
  $('field').addEventListener('change', showSettings);
  $('side').addEventListener('input', showSettings);
  page.setUp = showSettings;
  showSettings();

  // The way through the user's maze or map to the goal typed (flowgen INPUT with --goal and
  // --tile-size); the file keeps its name, which tells an OBJ maze from a map.
  async function mazeField() {
    const input = $('mazefile');
    if (!input.files.length) return 'choose a maze or map file first';
    const tileSize = parseFloat($('tilesize').value);
    if (!(tileSize >= 0.05 && tileSize <= 100)) return 'the level of detail takes 0.05 to 100';
    const name = input.files[0].name.replace(/[\/]/g, '_');
    flowTool.FS.writeFile(name, new Uint8Array(await input.files[0].arrayBuffer()));
    const goal = $('goal').value.trim().match(/^(-?\d+),(-?\d+)$/);
    const answer = flowTool.ccall('web_maze_field', 'string',
      ['string', 'number', 'number', 'number', 'number'],
      [name, tileSize, goal ? 1 : 0, goal ? +goal[1] : 0, goal ? +goal[2] : 0]);
    flowTool.FS.unlink(name);
    if (answer) return answer.slice('error: '.length);
    page.chosen['32_sample4.tga'] = flowTool.FS.readFile('/field.tga');
    $('fieldline').textContent = `the way through ${name} to ` +
      (goal ? `cell (${goal[1]}, ${goal[2]})` : 'its last free cell') + ', as 32_sample4.tga';
    return '';
  }

  async function classicField(choice) {
    const name = choice === 'uniform' ? 'uniform:' + $('degrees').value.trim() : choice;
    const side = parseInt($('side').value, 10);
    const answer = flowTool.ccall('web_classic_field', 'string', ['string', 'number'], [name, side]);
    if (answer) return answer.slice('error: '.length);
    page.chosen['32_sample4.tga'] = flowTool.FS.readFile('/field.tga');
    $('fieldline').textContent = `field ${name}, ${side} x ${side} cells, as 32_sample4.tga`;
    return '';
  }

  // A large field is started only when the user says so.
  page.mayStart = function () {
    const choice = $('field').value;
    const side = parseInt($('side').value, 10);
    if (!settings[choice].includes('side') || !(side > smoothSide)) return true;
    return window.confirm(`A field of ${side} x ${side} cells draws ${side * side} arrows every ` +
      `frame: over ${smoothSide} cells a side it runs at under 10 frames a second on most ` +
      'machines, and the page answers slowly while it runs. Start it anyway?');
  };

  page.beforeStart = async function () {
    const choice = $('field').value;
    $('fieldline').textContent = '';
    let refused = '';
    if (choice === 'own') {
      const input = $('ownfile');
      if (input.files.length) {
        page.chosen['32_sample4.tga'] = new Uint8Array(await input.files[0].arrayBuffer());
        $('fieldline').textContent = `${input.files[0].name} as 32_sample4.tga`;
      } else {
        refused = 'choose an image file first';
      }
    } else if (choice !== 'shipped') {
      if (!flowTool) flowTool = await window.start_flowtool({ locateFile: (p) => p });
      refused = choice === 'maze' ? await mazeField() : await classicField(choice);
    }
    if (refused) {
      delete page.chosen['32_sample4.tga'];
      $('fieldline').textContent = refused + '; the shipped field is used';
    }
  };
})();
